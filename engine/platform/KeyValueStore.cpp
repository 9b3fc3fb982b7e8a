// The typed front of the store: values are kept as text with their type name,
// and a value that does not read back as the type asked for gives the default.
#include "engine/platform/KeyValueStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStorage.h"

namespace eng {
namespace {

constexpr const char* TAG = "KeyValueStore";

std::string& configuredDirectory() {
    static std::string directory;
    return directory;
}

std::string textOf(bool value) { return value ? "true" : "false"; }

std::string textOf(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

// A value set by a store of this program, or written by a hand (or a bug)
// that must not take the game down: each parser says whether the text is one.
std::optional<bool> parseBool(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::optional<int> parseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> parseDouble(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0') return std::nullopt;
    return value;
}

}  // namespace

namespace {

// The one store, once something has asked for it.
KeyValueStore* openedStore = nullptr;

const char* typeName(bool) { return "bool"; }
const char* typeName(int) { return "int"; }
const char* typeName(float) { return "float"; }
const char* typeName(double) { return "double"; }
const char* typeName(const std::string&) { return "string"; }

}  // namespace

KeyValueStore::KeyValueStore() : impl_(Impl::create()) {}
KeyValueStore::~KeyValueStore() = default;

KeyValueStore* KeyValueStore::getInstance() {
    static KeyValueStore instance;
    openedStore = &instance;
    if (!instance.impl_->isOpen()) {
        instance.impl_->open(directory(), configuredDirectory().empty() && FileUtils::userDataDirectoryIsDefault());
    }
    return &instance;
}

void KeyValueStore::setDirectory(const std::string& directory) {
    close();
    configuredDirectory() = directory;
}

std::string KeyValueStore::directory() {
    return configuredDirectory().empty() ? FileUtils::userDataDirectory() : configuredDirectory();
}

void KeyValueStore::close() {
    if (openedStore) openedStore->impl_->close();
}

namespace {

// The value under `key` when it holds one of the wanted type; otherwise the
// default, after saying why (another type, or text that is no such value).
template <class T, class Parse>
T readTyped(KeyValueStore::Impl& store, const std::string& key, const T& defaultValue, Parse parse) {
    auto stored = store.get(key);
    if (!stored) return defaultValue;
    const char* wanted = typeName(defaultValue);
    if (stored->first != wanted) {
        log(TAG, "\"%s\" holds a %s, not a %s; using the default", key.c_str(), stored->first.c_str(), wanted);
        return defaultValue;
    }
    std::optional<T> value = parse(stored->second);
    if (!value) {
        log(TAG, "\"%s\" holds \"%s\", which is no %s; using the default", key.c_str(), stored->second.c_str(),
            wanted);
        return defaultValue;
    }
    return *value;
}

}  // namespace

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    return readTyped(*impl_, key, defaultValue, parseBool);
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    return readTyped(*impl_, key, defaultValue, parseInt);
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    return readTyped(*impl_, key, defaultValue, [](const std::string& text) -> std::optional<float> {
        std::optional<double> value = parseDouble(text);
        if (!value) return std::nullopt;
        return static_cast<float>(*value);
    });
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    return readTyped(*impl_, key, defaultValue, parseDouble);
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    return readTyped(*impl_, key, defaultValue,
                     [](const std::string& text) { return std::optional<std::string>(text); });
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) { impl_->set(key, "bool", textOf(value)); }
void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    impl_->set(key, "int", std::to_string(value));
}
// Enough digits that the text reads back as the same number.
void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    impl_->set(key, "float", textOf(value, 9));
}
void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    impl_->set(key, "double", textOf(value, 17));
}
void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    impl_->set(key, "string", value);
}

bool KeyValueStore::hasKey(const std::string& key) { return impl_->get(key).has_value(); }
void KeyValueStore::deleteValueForKey(const std::string& key) { impl_->remove(key); }
void KeyValueStore::beginBatch() { impl_->beginBatch(); }
void KeyValueStore::endBatch() { impl_->endBatch(); }
std::vector<KeyValueStore::Entry> KeyValueStore::entries() { return impl_->entries(); }

}  // namespace eng
