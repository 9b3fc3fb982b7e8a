/*
 * Converts between UTF-8 and Java strings through a UTF-16 buffer copied in or out whole, so no
 * borrowed Java characters need releasing.
 */
#include "host/jni/JavaStrings.h"

#include "host/Utf16.h"

namespace host {

jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf8ToUtf16(text);
    // The pointer casts in both directions rely on the two unit types having equal size.
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!result && env->ExceptionCheck()) env->ExceptionClear();
    return result;
}

std::string fromJavaString(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

}  // namespace host
