#pragma once
// The Java VM of the host app that loaded the core, kept from JNI_OnLoad.
#include <jni.h>

namespace host {

JavaVM* keptJavaVM();
void keepJavaVM(JavaVM* vm);  // nullptr forgets it

}  // namespace host
