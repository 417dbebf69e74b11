// Kestrovel's entry: hands the runtime the program's description.

#include "runtime/start_up.h"
#include "window/program.h"

int main() {
    kestrovel::runtime::startUp(kestrovel::window::kestrovelDescription());
}
