/*
 * Builds one JSON object in memory: the constructor opens it, the calls append to it in the order
 * they are made, and finish closes it and returns the text. Most calls return the writer so that
 * they can be chained. Each begin call needs its end call before finish. Directly inside a list
 * from beginArray, use beginObject or element, because the calls that take a key belong inside an
 * object.
 */
#include "cards/table/TableStateWriter.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

// Kept out of the header so that its users need no rapidjson. buffer must be declared before out:
// members are built in that order, and out writes into buffer.
struct TableStateWriter::Json {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out{buffer};
    bool finished = false;
};

namespace {

void writeString(rapidjson::Writer<rapidjson::StringBuffer>& out, const eng::String* text) {
    // A missing name becomes null, which a reader can tell from an empty string.
    if (text) out.String(text->str().c_str(), static_cast<rapidjson::SizeType>(text->str().size()));
    else out.Null();
}

}  // namespace

TableStateWriter::TableStateWriter(const CardTable& deck) : deck_(deck), json_(std::make_unique<Json>()) {
    json_->out.StartObject();
}

// Defined here because destroying the unique_ptr needs the full definition of Json.
TableStateWriter::~TableStateWriter() = default;

void TableStateWriter::writePile(const eng::Array* pile, std::size_t firstCard) {
    auto& out = json_->out;
    out.StartArray();
    // A null pile gives an empty array, and so does a pile with just its base record when
    // firstCard is 1.
    for (std::size_t i = firstCard; pile && i < pile->count(); ++i) writeCard(pile->at<cardDetails>(i));
    out.EndArray();
}

TableStateWriter& TableStateWriter::pile(const char* key, const eng::Array* pile) {
    json_->out.Key(key);
    writePile(pile);
    return *this;
}

TableStateWriter& TableStateWriter::group(const char* key, const eng::Array* group) {
    writeGroup(key, group, 1);
    return *this;
}

TableStateWriter& TableStateWriter::groupWithoutBase(const char* key, const eng::Array* group) {
    writeGroup(key, group, 0);
    return *this;
}

void TableStateWriter::writeGroup(const char* key, const eng::Array* group, std::size_t firstCard) {
    json_->out.Key(key);
    json_->out.StartArray();
    // A null pile inside the group still writes an empty array, so places in the output match
    // places in the group.
    for (std::size_t i = 0; group && i < group->count(); ++i) writePile(group->at<eng::Array>(i), firstCard);
    json_->out.EndArray();
}

TableStateWriter& TableStateWriter::field(const char* key, int value) {
    json_->out.Key(key);
    json_->out.Int(value);
    return *this;
}

TableStateWriter& TableStateWriter::field(const char* key, uint64_t value) {
    json_->out.Key(key);
    json_->out.Uint64(value);
    return *this;
}

// The value must be finite: with its default flags rapidjson writes no number for NaN or infinity,
// which would leave the key without a value.
TableStateWriter& TableStateWriter::field(const char* key, double value) {
    json_->out.Key(key);
    json_->out.Double(value);
    return *this;
}

TableStateWriter& TableStateWriter::field(const char* key, bool value) {
    json_->out.Key(key);
    json_->out.Bool(value);
    return *this;
}

// Without this overload a string literal would pick the bool one, since a pointer converts to bool
// more readily than to std::string.
TableStateWriter& TableStateWriter::field(const char* key, const char* value) {
    json_->out.Key(key);
    if (value) json_->out.String(value);
    else json_->out.Null();
    return *this;
}

void TableStateWriter::writeCard(const cardDetails* details) {
    auto& out = json_->out;
    if (!details) {
        out.Null();
        return;
    }
    // A deckIndex without a card gives null for rank and suit, while faceUp still comes from the
    // record.
    const card* c = deck_.cardAt(details->deckIndex);
    out.StartObject();
    out.Key("rank");
    writeString(out, c ? c->rankName.get() : nullptr);
    out.Key("suit");
    writeString(out, c ? c->suitName.get() : nullptr);
    out.Key("faceUp");
    out.Bool(details->faceUp);
    out.EndObject();
}

TableStateWriter& TableStateWriter::cards(const char* key, const eng::Array* cards) {
    json_->out.Key(key);
    json_->out.StartArray();
    // Starts at element 0, unlike pile, because such a list has no base record to skip.
    for (std::size_t i = 0; cards && i < cards->count(); ++i) writeCard(cards->at<cardDetails>(i));
    json_->out.EndArray();
    return *this;
}

TableStateWriter& TableStateWriter::cardField(const char* key, const cardDetails* details) {
    json_->out.Key(key);
    writeCard(details);
    return *this;
}

TableStateWriter& TableStateWriter::beginArray(const char* key) {
    json_->out.Key(key);
    json_->out.StartArray();
    return *this;
}

TableStateWriter& TableStateWriter::endArray() {
    json_->out.EndArray();
    return *this;
}

TableStateWriter& TableStateWriter::beginObject() {
    json_->out.StartObject();
    return *this;
}

TableStateWriter& TableStateWriter::endObject() {
    json_->out.EndObject();
    return *this;
}

TableStateWriter& TableStateWriter::element(int value) {
    json_->out.Int(value);
    return *this;
}

std::string TableStateWriter::finish() {
    // The flag lets finish be called again for the same text without closing the object twice.
    // Nothing may be added after the first call, since the root object is then complete.
    if (!json_->finished) {
        json_->out.EndObject();
        json_->finished = true;
    }
    return json_->buffer.GetString();
}
