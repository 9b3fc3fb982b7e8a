/*
 * Carries a host call into Java: the return type in the signature picks the JNI call, the
 * arguments become jvalue entries, and the Java result comes back as a Value. An empty optional
 * means the call could not be made or threw, while a void method that ran gives a
 * default-constructed Value. Once the method is found, a scope guard owns the local references, so
 * each later return releases them.
 */
#include "host/jni/JniHost.h"

#include <vector>

#include "engine/base/Log.h"
#include "host/javaInvoke.h"
#include "host/jni/JavaStrings.h"

namespace host {
namespace {

// Deletes the local references a call created, whichever way it ends.
class LocalReferences {
public:
    explicit LocalReferences(JNIEnv* env) : env_(env) {}
    // A copy would delete the same references a second time.
    LocalReferences(const LocalReferences&) = delete;
    LocalReferences& operator=(const LocalReferences&) = delete;
    // A native thread that stays attached has no return to Java that would free its local
    // references, so they would pile up.
    ~LocalReferences() {
        for (jobject reference : references_) env_->DeleteLocalRef(reference);
    }
    void add(jobject reference) { references_.push_back(reference); }

private:
    JNIEnv* env_;
    std::vector<jobject> references_;
};

// The return type is what follows ')' in the signature.
char returnKind(const std::string& signature) {
    const std::size_t close = signature.find(')');
    if (close == std::string::npos || close + 1 >= signature.size()) return '?';
    // "(I)V" gives 'V' and "()Ljava/lang/String;" gives 'S'; a longer type such as "[I" gives '?',
    // which the caller refuses.
    const std::string type = signature.substr(close + 1);
    if (type == "Ljava/lang/String;") return 'S';
    return type.size() == 1 ? type[0] : '?';
}

}  // namespace

std::optional<Value> JniHost::call(const std::string& method, const std::string& signature,
                                   const Arguments& arguments) {
    const char kind = returnKind(signature);
    if (kind != 'V' && kind != 'I' && kind != 'Z' && kind != 'S') {
        eng::log(javaInvoke::logTag, "Unsupported return type in %s of %s", signature.c_str(), method.c_str());
        return std::nullopt;
    }
    JniMethodInfo info;
    if (!javaInvoke::getStaticMethodInfo(info, method.c_str(), signature.c_str())) return std::nullopt;
    JNIEnv* env = info.env;
    LocalReferences references(env);
    // A successful lookup leaves the class reference to its caller to delete.
    references.add(info.classID);

    // Each entry is filled by the type the Value holds, not by the signature, so the caller must
    // keep the two in step.
    std::vector<jvalue> values(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const Value& argument = arguments[i];
        if (const std::string* text = std::get_if<std::string>(&argument)) {
            jstring javaText = newJavaString(env, *text);
            if (!javaText) {
                eng::log(javaInvoke::logTag, "Failed to create a string argument of %s", method.c_str());
                return std::nullopt;
            }
            references.add(javaText);
            values[i].l = javaText;
        } else if (const int* number = std::get_if<int>(&argument)) {
            values[i].i = *number;
        } else if (const bool* flag = std::get_if<bool>(&argument)) {
            values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
        } else {
            values[i].l = nullptr;
        }
    }

    Value result;
    jstring text = nullptr;
    switch (kind) {
        case 'V':
            env->CallStaticVoidMethodA(info.classID, info.methodID, values.data());
            break;
        case 'I':
            result = static_cast<int>(env->CallStaticIntMethodA(info.classID, info.methodID, values.data()));
            break;
        case 'Z':
            result = env->CallStaticBooleanMethodA(info.classID, info.methodID, values.data()) != JNI_FALSE;
            break;
        // Only 'S' gets here, as other kinds were refused before the lookup.
        default:
            text = static_cast<jstring>(env->CallStaticObjectMethodA(info.classID, info.methodID, values.data()));
            if (text) references.add(text);
            break;
    }
    // An exception thrown by the host method must be cleared before any other JNI call.
    if (env->ExceptionCheck()) {
        // Describing prints the pending exception, so it has to come before the clear.
        env->ExceptionDescribe();
        env->ExceptionClear();
        eng::log(javaInvoke::logTag, "Static method %s threw an exception", method.c_str());
        return std::nullopt;
    }
    // Converted only now, because reading the string makes JNI calls that are not allowed while an
    // exception is pending.
    if (kind == 'S') result = fromJavaString(env, text);
    return result;
}

}  // namespace host
