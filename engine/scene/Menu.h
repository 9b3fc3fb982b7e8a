#pragma once
// Buttons. A menu takes a touch that begins on one of its enabled, visible items;
// such a touch never reaches the scene's all-at-once touch listeners. The item's
// callback runs when the touch ends on it.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {

class Sprite;
class Touch;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Object* sender)>;
    using Node::init;
    bool init(const Callback& callback);
    void setCallback(const Callback& callback) { callback_ = callback; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected();
    virtual void unselected();
    virtual void activate();  // runs the callback
    // The item's rectangle in its parent's coordinates.
    Rect rect() const { return getBoundingBox(); }

private:
    Callback callback_;
    bool enabled_ = true, selected_ = false;
};

// Shows its normal picture, its selected picture while pressed, its disabled
// picture while disabled (a missing picture falls back to the normal one).
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const Callback& callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const Callback& callback);
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              const Callback& callback);
    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    Sprite* getDisabledImage() const { return disabled_; }
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);

private:
    void updateImages();
    Sprite *normal_ = nullptr, *selected_ = nullptr, *disabled_ = nullptr;
};

// A button made of any node (usually a label).
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const Callback& callback);
    bool init(Node* label, const Callback& callback);
    Node* getLabel() const { return label_; }

private:
    Node* label_ = nullptr;
};

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    ~Menu() override;
    void onEnter() override;
    void onExit() override;
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Called by the event dispatcher; true when the menu takes the touch.
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    MenuItem* selectedItem_ = nullptr;
    bool enabled_ = true;
};

}  // namespace eng
