/*
 * Turns touches into button presses. A Menu is registered with the event dispatcher between
 * onEnter and onExit; it looks for the topmost enabled item under the touch, keeps it highlighted
 * in selectedItem_ while the touch moves, and activates it if the touch ends there. Items hold the
 * state and the callback and do no hit testing. MenuItemImage shows one of up to three child
 * sprites to match its state, and MenuItemLabel wraps a given node.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

namespace eng {

// --- MenuItem ---

bool MenuItem::init(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    markDirty();
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // A copy: the callback may replace itself or remove this item.
    Callback callback = callback_;
    // Keeps the item alive until the callback returns, even if the callback removes it from its
    // menu.
    retain();
    callback(this);
    release();
}

// --- MenuItemImage ---

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    return createAutoreleased<MenuItemImage>(normal, selected, disabled, callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const Callback& callback) {
    return create(normal, selected, "", callback);
}

namespace {

Sprite* addPicture(Node* item, Sprite* sprite) {
    // With the anchor at zero, all pictures of an item share its bottom-left corner, and swapping
    // them does not shift the button.
    sprite->setAnchorPoint(Vec2::ZERO);
    item->addChild(sprite);
    return sprite;
}

Sprite* addImage(Node* item, const std::string& file) {
    return file.empty() ? nullptr : addPicture(item, Sprite::create(file));
}

}  // namespace

bool MenuItemImage::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                         const Callback& callback) {
    if (!MenuItem::init(callback)) return false;
    normal_ = addImage(this, normal);
    // An empty file name still gets a sprite, because setNormalImage and updateImages use normal_
    // without a null check.
    if (!normal_) normal_ = addPicture(this, Sprite::create());
    // A sprite, or null for an empty name. MenuItem::selected sets a flag under the same name,
    // which is why updateImages asks isSelected() instead.
    selected_ = addImage(this, selected);
    disabled_ = addImage(this, disabled);
    updateImages();
    return true;
}

void MenuItemImage::setEnabled(bool enabled) {
    // The base class goes first: updateImages chooses the picture from the state it has just
    // changed. The same order holds in selected() and unselected().
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::setNormalImage(const std::string& file) {
    normal_->setTexture(file);
    updateImages();
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    // An item made without a selected picture gets its sprite on first use; an empty name then
    // leaves it without one.
    if (selected_)
        selected_->setTexture(file);
    else
        selected_ = addImage(this, file);
    updateImages();
}

// Picks the one sprite to show and hides the others. A disabled item never shows the selected
// picture, even while its selected flag is set: with no usable disabled picture it shows the
// normal one.
void MenuItemImage::updateImages() {
    // A picture that is missing (or failed to load) falls back to the normal one.
    auto usable = [](Sprite* sprite) { return sprite && sprite->getTexture(); };
    Sprite* shown = normal_;
    if (!isEnabled() && usable(disabled_))
        shown = disabled_;
    else if (isEnabled() && isSelected() && usable(selected_))
        shown = selected_;
    for (Sprite* sprite : {normal_, selected_, disabled_})
        if (sprite) sprite->setVisible(sprite == shown);
    // The size follows the normal picture whichever one is shown. Menu tests touches against this
    // size, so a larger or smaller selected picture does not change the touch area during a press.
    setContentSize(normal_->getContentSize());
}

// --- MenuItemLabel ---

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    return createAutoreleased<MenuItemLabel>(label, callback);
}

bool MenuItemLabel::init(Node* label, const Callback& callback) {
    // A null label fails here, before it is used below.
    if (!MenuItem::init(callback) || !label) return false;
    label_ = label;
    // Anchor and position at zero put the label's corner on the item's origin, so the label fills
    // exactly the box that touches are tested against.
    label_->setAnchorPoint(Vec2::ZERO);
    label_->setPosition(Vec2::ZERO);
    addChild(label_);
    setContentSize(label_->getContentSize());
    return true;
}

// --- Menu ---

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = createAutoreleased<Menu>();
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

// The menu stays at the origin of its parent, so its items sit exactly where they are placed.
bool Menu::init() { return Layer::init(); }

// Also runs for a menu that never entered or has already left, so unregisterMenu must accept a
// menu that is not registered.
Menu::~Menu() { Director::getInstance()->getEventDispatcher()->unregisterMenu(this); }

void Menu::onEnter() {
    Layer::onEnter();
    Director::getInstance()->getEventDispatcher()->registerMenu(this);
}

void Menu::onExit() {
    Director::getInstance()->getEventDispatcher()->unregisterMenu(this);
    // Drops the highlight of an unfinished touch. Otherwise the item would still look pressed on
    // the next entry, and onTouchBegan would refuse new touches because selectedItem_ was set.
    if (selectedItem_) {
        selectedItem_->unselected();
        selectedItem_ = nullptr;
    }
    Layer::onExit();
}

// Walks the sorted children backwards and returns the first item that qualifies. Hidden, disabled
// and clipped items are passed over rather than ending the search, so a disabled item lying over
// an enabled one lets the touch through to the lower one.
MenuItem* Menu::itemForTouch(const Touch* touch) const {
    std::vector<Node*> children = sortedChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {  // the item drawn on top first
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (!item->isWorldPointInsideClipping(touch->getLocation())) continue;  // scrolled out of sight
        // Tested in the item's own space, so the plain box from 0,0 to its content size also
        // serves for an item that is moved, scaled or turned.
        const Vec2 local = item->convertToNodeSpace(touch->getLocation());
        const Size size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A set selectedItem_ means a touch is already holding an item, so a second finger is refused
    // until that item is let go.
    if (!enabled_ || !isRunning() || !isVisibleInTree() || selectedItem_) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    selectedItem_->selected();
    return true;
}

// The highlight follows the finger: sliding from one item to another moves it there, and lifting
// then presses the second item. Over empty space selectedItem_ becomes null, and sliding back onto
// an item selects again.
void Menu::onTouchMoved(Touch* touch) {
    MenuItem* under = itemForTouch(touch);
    if (under == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = under;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    MenuItem* item = selectedItem_;
    // Emptied before the callback can run, so an onExit it causes finds nothing left to unselect.
    // The activation stays the last step, after which no member of the menu is used.
    selectedItem_ = nullptr;
    if (!item) return;
    item->unselected();
    // Only a touch that is still on the item presses it; the callback may remove this menu.
    if (itemForTouch(touch) == item) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    (void)touch;
    // Takes the highlight away without activating; the pointer may be null if the finger had slid
    // off every item.
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

}  // namespace eng
