/*
 * Answers questions about a running table by walking its node tree and by reading the headless
 * platform's audio record. Dialogs are looked for among direct children, and their buttons one
 * level below the dialog's own children.
 */
#include "tests/support/table/TableQuery.h"

#include "engine/Engine.h"
#include "engine/platform/HeadlessPlatform.h"
#include "ui/ExitLayer.h"

namespace tablequery {

ExitLayer* openDialog(eng::Node* table) {
    ExitLayer* found = nullptr;
    if (!table) return nullptr;
    for (eng::Node* child : table->getChildren()) {
        // No early exit: the last match in child order wins.
        if (auto* layer = dynamic_cast<ExitLayer*>(child)) found = layer;
    }
    return found;
}

bool dialogButtonPoint(const ExitLayer* dialog, const std::string& name, eng::Vec2& point) {
    if (!dialog) return false;
    for (eng::Node* menu : dialog->getChildren()) {
        for (eng::Node* item : menu->getChildren()) {
            if (item->getName() != name) continue;
            const eng::Size size = item->getContentSize();
            const eng::Vec2 world = item->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
            // World y grows upwards and taps count from the top: in a window 800 high, world y 300
            // becomes 500.
            point = eng::Vec2(world.x, eng::Director::getInstance()->getWinSize().height - world.y);
            return true;
        }
    }
    return false;
}

std::vector<std::string> takeEffectsPlayed() {
    auto* headless = dynamic_cast<eng::HeadlessPlatform*>(&eng::Platform::current());
    if (!headless) return {};
    std::vector<std::string> effects;
    for (const eng::RecordingAudioDevice::Call& call : headless->recordingAudio().calls()) {
        if (call.what != "playEffect") continue;
        const std::size_t slash = call.path.find_last_of('/');
        effects.push_back(slash == std::string::npos ? call.path : call.path.substr(slash + 1));
    }
    // Empties the whole record, including calls that were not effects.
    headless->recordingAudio().clearCalls();
    return effects;
}

}  // namespace tablequery
