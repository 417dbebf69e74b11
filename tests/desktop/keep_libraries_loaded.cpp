// Preloaded into the sanitized program by the desktop tests: every library it loads stays
// loaded until the process ends. LeakSanitizer cannot see into a library that was unloaded
// before exit, so memory that library still held from its own statics (Mesa's EGL driver,
// which Qt's Wayland platform loads and unloads again) would be reported as our leak, with
// no module to name in a suppression. Kept loaded, that memory is reachable, as it is for
// every library loaded until exit; leaks elsewhere are still found.

extern "C" int dlclose(void*) {
    return 0;
}
