// LeakSanitizer and Mesa: the GL stack that SDL's off-screen driver loads
// (even for the software renderer) keeps allocations for the process's life
// and is unloaded with SDL video, after which its frames cannot be named.
// Pinning those libraries keeps their names in the stacks, and only leaks
// that pass through them are suppressed; leaks in our code or SDL's own
// objects are still reported. Linked into every test program that starts
// SDL video.

#include <dlfcn.h>

namespace {

const bool kPinned = [] {
    const char* libraries[] = {
        "libEGL.so.1",   "libEGL_mesa.so.0",   "libGL.so.1",  "libGLX.so.0",
        "libGLdispatch.so.0", "libglapi.so.0", "libGLESv2.so.2",
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
    };
    for (const char* library : libraries) dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    return true;
}();

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libEGL.so\n"
           "leak:libGLX.so\n"
           "leak:libGL.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libglapi.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n";
}
