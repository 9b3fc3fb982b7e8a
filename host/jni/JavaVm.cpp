#include "host/jni/JavaVm.h"

#include <atomic>

namespace host {
namespace {
// Written once when the library is loaded, read from any thread that calls the host.
std::atomic<JavaVM*> javaVm{nullptr};
}  // namespace

JavaVM* keptJavaVM() { return javaVm.load(); }

void keepJavaVM(JavaVM* vm) { javaVm.store(vm); }

}  // namespace host
