/*
 * Observes a chosen set of notification names for as long as the recorder lives and appends each
 * post to one list in order of arrival, so a test can compare the whole sequence at once.
 */
#pragma once
// Records the named notifications a test cares about, with their text objects.
#include <string>
#include <vector>

#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"

struct Post {
    std::string name;
    std::string text;  // "<none>" for a post without an object
    bool operator==(const Post&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Post& post) {
    return out << post.name << "(" << post.text << ")";
}

class PostRecorder {
public:
    explicit PostRecorder(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            eng::NotificationCenter::getInstance()->addObserver(
                this,
                [this, name](eng::Object* object) {
                    auto* text = dynamic_cast<eng::String*>(object);
                    // No object, an object of another type and a text each give a different entry,
                    // so an empty text cannot pass for a missing one.
                    posts.push_back({name, object ? (text ? text->str() : "<not a text>") : "<none>"});
                },
                name);
        }
    }
    ~PostRecorder() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }
    // The observers hold this address, so a copy would not be registered.
    PostRecorder(const PostRecorder&) = delete;
    PostRecorder& operator=(const PostRecorder&) = delete;

    std::vector<Post> posts;
};
