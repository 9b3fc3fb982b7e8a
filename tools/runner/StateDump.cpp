/*
 * Writes the running program's state as one JSON text. dumpState opens the outer object and passes
 * a single writer through the helpers in turn: scene tree, stored values, the game's own state,
 * host calls and sound effects. Each helper must write a key and exactly one complete value, or
 * the whole dump is malformed. Dumping is not a pure read: host calls are taken from the scripted
 * host and the audio record is cleared, so a second dump does not repeat them.
 */
#include "tools/runner/StateDump.h"

#include <cxxabi.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/Slider.h"
#include "host/Utf16.h"
#include "host/scripted/ScriptedHostJson.h"
#include "ui/GameStateSource.h"

namespace runner {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Thousandths of a point are below anything a player sees, and keep float
// noise (0.1f = 0.100000001) out of the dumps.
double tidy(double value) {
    // JSON has no way to write NaN or infinity, so such a value shows as 0.
    if (!std::isfinite(value)) return 0;
    const double rounded = std::round(value * 1000.0) / 1000.0;
    // Rounding -0.0004 gives -0.0, which equals 0 and is returned as plain 0. A value such as
    // 1.23456 comes out as 1.235.
    return rounded == 0 ? 0 : rounded;
}

// Whole numbers without a ".0": positions and sizes mostly are.
void writeNumber(Writer& out, double value) {
    const double tidied = tidy(value);
    // The bound keeps the cast well inside the range of int64_t. 12.0 is written as 12, while 12.5
    // goes to Double.
    if (std::fabs(tidied) < 1e15 && tidied == std::floor(tidied)) out.Int64(static_cast<int64_t>(tidied));
    else out.Double(tidied);
}

void writePair(Writer& out, const char* key, double first, double second) {
    out.Key(key);
    out.StartArray();
    writeNumber(out, first);
    writeNumber(out, second);
    out.EndArray();
}

// The bounding box in top-left design coordinates: engine y runs upward from
// the bottom of the design space.
void writeBox(Writer& out, const eng::Node& node, float designHeight) {
    const eng::Size& size = node.getContentSize();
    const eng::Rect world = node.getNodeToWorldTransform().apply(eng::Rect(0, 0, size.width, size.height));
    out.Key("box");
    out.StartArray();
    writeNumber(out, world.getMinX());
    // The top edge is the largest engine y, taken from the design height: with a height of 800 and
    // a top edge at y 700, the box starts 100 below the top of the screen.
    writeNumber(out, designHeight - world.getMaxY());
    writeNumber(out, world.size.width);
    writeNumber(out, world.size.height);
    out.EndArray();
}

// Writes a node and, by recursion, everything below it. Name, tag, texture and children are left
// out when there is nothing to show, so a reader of the dump must not expect them on each node;
// position, size, box and the like are always there.
void writeNode(Writer& out, eng::Node& node, float designHeight) {
    out.StartObject();
    out.Key("type");
    out.String(nodeTypeName(node).c_str());
    if (!node.getName().empty()) {
        out.Key("name");
        out.String(node.getName().c_str());
    }
    if (node.getTag() != eng::Node::INVALID_TAG) {
        out.Key("tag");
        out.Int(node.getTag());
    }
    // The extra members are chosen by dynamic_cast, so classes derived from these types get them
    // too. The texture, the text and the value are tested separately, and one node may have more
    // than one of them.
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node)) {
        const std::string texture = sprite->getTextureName();
        if (!texture.empty()) {
            out.Key("texture");
            out.String(texture.c_str());
        }
    }
    if (const auto* label = dynamic_cast<const eng::Label*>(&node)) {
        out.Key("text");
        out.String(label->getString().c_str());
    } else if (const auto* bitmapLabel = dynamic_cast<const eng::BMFontLabel*>(&node)) {
        out.Key("text");
        out.String(bitmapLabel->getString().c_str());
    }
    if (const auto* slider = dynamic_cast<const eng::Slider*>(&node)) {
        out.Key("value");
        writeNumber(out, slider->getValue());
    } else if (const auto* box = dynamic_cast<const eng::CheckBox*>(&node)) {
        out.Key("selected");
        out.Bool(box->isSelected());
    }
    writePair(out, "pos", node.getPositionX(), node.getPositionY());
    writePair(out, "anchor", node.getAnchorPoint().x, node.getAnchorPoint().y);
    writePair(out, "size", node.getContentSize().width, node.getContentSize().height);
    writePair(out, "scale", node.getScaleX(), node.getScaleY());
    out.Key("rotation");
    writeNumber(out, node.getRotation());
    out.Key("visible");
    out.Bool(node.isVisible());
    out.Key("z");
    out.Int(node.getLocalZOrder());
    writeBox(out, node, designHeight);
    if (node.getChildrenCount() > 0) {
        out.Key("children");
        out.StartArray();
        for (eng::Node* child : node.sortedChildren()) writeNode(out, *child, designHeight);
        out.EndArray();
    }
    out.EndObject();
}

// Stored values with their own JSON types, as a script's checks expect them.
void writeStore(Writer& out) {
    out.Key("store");
    out.StartObject();
    for (const eng::KeyValueStore::Entry& entry : eng::KeyValueStore::getInstance()->entries()) {
        // Passing the length keeps a key whole even if it holds a NUL byte; string values below
        // are written the same way.
        out.Key(entry.key.c_str(), static_cast<rapidjson::SizeType>(entry.key.size()));
        char* end = nullptr;
        if (entry.type == "bool") {
            out.Bool(entry.value == "true");
        } else if (entry.type == "int") {
            out.Int64(std::strtoll(entry.value.c_str(), &end, 10));
        } else if (entry.type == "float" || entry.type == "double") {
            // Stored numbers do not go through tidy, so a stored 0.00001 keeps its value instead
            // of turning into 0.
            const double value = std::strtod(entry.value.c_str(), &end);
            if (std::isfinite(value)) out.Double(value);
            else out.Null();  // JSON has no NaN or infinity
        } else {
            out.String(entry.value.c_str(), static_cast<rapidjson::SizeType>(entry.value.size()));
        }
    }
    out.EndObject();
}

// Searches depth first, a node before its children, and stops at the first match. The cast goes
// sideways from Node to the interface, which works for a class that inherits both. The result
// points into the tree and is valid only as long as its node.
const GameStateSource* findGameState(eng::Node& node) {
    if (const auto* source = dynamic_cast<const GameStateSource*>(&node)) return source;
    for (eng::Node* child : node.getChildren()) {
        if (const GameStateSource* source = findGameState(*child)) return source;
    }
    return nullptr;
}

void writeGame(Writer& out, eng::Node* scene) {
    out.Key("game");
    const GameStateSource* source = scene ? findGameState(*scene) : nullptr;
    // With no scene or no game in it, "game" is still written, as an empty object, so that the key
    // never lacks a value.
    if (!source) {
        out.StartObject();
        out.EndObject();
        return;
    }
    const std::string json = source->gameStateJson();
    // The text is parsed instead of being copied into the dump, so a malformed state cannot spoil
    // the JSON around it.
    rapidjson::Document state;
    state.Parse(json.c_str(), json.size());
    if (state.HasParseError() || !state.IsObject()) {
        eng::log("runner", "the game's state is not a JSON object; the dump shows {}");
        out.StartObject();
        out.EndObject();
        return;
    }
    // Replays the parsed state into the shared writer, which gives it the same layout as the rest
    // of the dump.
    state.Accept(out);
}

// The calls into the scripted host since the last dump.
void writeHostCalls(Writer& out) {
    out.Key("hostCalls");
    host::ScriptedHost* scripted = host::currentScriptedHost();
    rapidjson::Document document;
    // Without a scripted host the list is empty and "hostCalls" is []. Hidden arguments are
    // replaced one for one, so their number still shows.
    std::vector<host::RecordedCall> calls = scripted ? scripted->takeCalls() : std::vector<host::RecordedCall>{};
    // What goes to the cipher is a password, an address or a name, with the key
    // parts: a dump shows that the call was made, not what it carried.
    for (host::RecordedCall& call : calls)
        if (call.method == "Encrypt" || call.method == "Decrypt")
            for (host::Value& argument : call.arguments) argument = std::string("<hidden>");
    host::callsToJson(calls, document.GetAllocator()).Accept(out);
}

// The sound effects played since the last dump, by file name ("buttonclick.wav").
void writeEffects(Writer& out) {
    out.Key("effects");
    out.StartArray();
    // On a platform other than the headless one the array stays empty.
    if (auto* headless = dynamic_cast<eng::HeadlessPlatform*>(&eng::Platform::current())) {
        eng::RecordingAudioDevice& device = headless->recordingAudio();
        for (const eng::RecordingAudioDevice::Call& call : device.calls()) {
            if (call.what != "playEffect") continue;
            const std::size_t slash = call.path.find_last_of('/');
            // Keeps what follows the last slash: in "sounds/buttonclick.wav" the slash is at index
            // 6, so the name starts at index 7.
            out.String(slash == std::string::npos ? call.path.c_str() : call.path.c_str() + slash + 1);
        }
        // Drops all recorded calls, including those skipped above because they are not
        // "playEffect".
        device.clearCalls();
    }
    out.EndArray();
}

}  // namespace

// typeid gives the node's actual class, not Node. The demangler allocates its result with malloc,
// hence std::free as the deleter; if it fails, the mangled name is used. "eng::Sprite" becomes
// "Sprite", while a class outside that namespace keeps its full name.
std::string nodeTypeName(const eng::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::string enginePrefix = "eng::";
    if (name.compare(0, enginePrefix.size(), enginePrefix) == 0) name.erase(0, enginePrefix.size());
    return name;
}

std::string dumpState(eng::Node* scene) {
    eng::Director* director = eng::Director::getInstance();
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.SetIndent(' ', 1);
    // Keeps short arrays such as "pos" on one line instead of one number per line.
    out.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    out.StartObject();
    out.Key("time");
    writeNumber(out, director->getTotalTime());
    out.Key("scene");
    if (scene) writeNode(out, *scene, director->getWinSize().height);
    else out.Null();
    writeStore(out);
    writeGame(out, scene);
    writeHostCalls(out);
    writeEffects(out);
    out.EndObject();
    // Stored texts and host calls come from outside and may hold bytes that are not UTF-8.
    // Such bytes are never JSON's own characters, so replacing them keeps the dump valid.
    const std::string dump(buffer.GetString(), buffer.GetSize());
    std::string repaired = host::repairUtf8(dump);
    if (repaired != dump)
        eng::log("runner", "the dump holds text that is not UTF-8 (a stored value?); those bytes show as U+FFFD");
    return repaired + "\n";
}

}  // namespace runner
