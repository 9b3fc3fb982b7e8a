#include "host/jni/JavaVm.h"

#include <atomic>

#include "host/jni/JniHost.h"

namespace host {
namespace {
// Written once when the library is loaded, read from any thread that calls the host.
std::atomic<JavaVM*> javaVm{nullptr};
}  // namespace

JavaVM* keptJavaVM() { return javaVm.load(); }

void keepJavaVM(JavaVM* vm) { javaVm.store(vm); }

}  // namespace host

// A host app loading the core's shared library makes the JVM the host.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    host::keepJavaVM(vm);
    host::installHost(std::make_unique<host::JniHost>());
    return JNI_VERSION_1_4;
}
