#pragma once
// One JVM per test process, started through the JNI invocation interface with
// the class path of $SOLITAIRE_TEST_CLASS_PATH and -Xcheck:jni, and helpers to
// drive the Java test host class (tests/host/java/com/zentu/nw/FSAds.java).
#include <jni.h>

#include <string>
#include <vector>

namespace testjvm {

JavaVM* vm();
JNIEnv* env();  // of the calling thread, attached if needed

// The test host class, loaded and initialised (which loads the core's
// library, whose JNI_OnLoad makes the JVM the host); null when it is missing.
jclass hostClass();

// The Java test host's controls.
void setAnswer(const std::string& method, const std::string& answer);
void clearHost();
// The calls recorded since the last take, one per line.
std::string takeCalls();

// After a call into Java the JNI rules want a look at the pending exception:
// a failure (and the exception cleared) when there is one.
void expectNoException(const char* what);

// The hex of the UTF-8 bytes, as the Java test host records strings.
std::string hex(const std::string& text);

// Points the user data and the key-value store at a new temporary directory and
// returns it; "" when none could be made.
std::string useFreshDataDirectory();

// The lines of captured output that the bridge logged under its tag, without the tag.
std::vector<std::string> bridgeLines(const std::string& captured);

}  // namespace testjvm
