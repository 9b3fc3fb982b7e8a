#pragma once
// A map from text keys to objects; retains its values.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

class Dictionary : public Object {
public:
    static Dictionary* create();
    bool init() { return true; }
    ~Dictionary() override;

    void setObject(Object* object, const std::string& key);  // replaces an earlier value
    Object* objectForKey(const std::string& key) const;      // nullptr when absent
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::size_t count() const { return values_.size(); }
    std::vector<std::string> allKeys() const;

private:
    std::map<std::string, Object*> values_;
};

}  // namespace eng
