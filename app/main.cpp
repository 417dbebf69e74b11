// Kestrovel's entry: hands the runtime the program's description.

#include "program/program.h"
#include "runtime/start_up.h"

int main() {
    kestrovel::runtime::startUp(kestrovel::program::kestrovelDescription());
}
