#pragma once
// The table as the scripted runner dumps it, one JSON object: every pile bottom
// to top without its base record ({"rank", "suit", "faceUp"} per card), the
// counters and the dialog state. Every game writes its dump with it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "cards/CardTable.h"
#include "engine/base/Array.h"

class TableStateWriter {
public:
    explicit TableStateWriter(const CardTable& deck);
    ~TableStateWriter();
    TableStateWriter(const TableStateWriter&) = delete;
    TableStateWriter& operator=(const TableStateWriter&) = delete;

    TableStateWriter& pile(const char* key, const eng::Array* pile);
    // A group of piles (the columns, the foundations) as an array of piles.
    TableStateWriter& group(const char* key, const eng::Array* group);
    // A group of piles that hold cards only, with no base record (Spider's stock groups).
    TableStateWriter& groupWithoutBase(const char* key, const eng::Array* group);
    TableStateWriter& field(const char* key, int value);
    TableStateWriter& field(const char* key, uint64_t value);
    TableStateWriter& field(const char* key, double value);
    TableStateWriter& field(const char* key, bool value);
    TableStateWriter& field(const char* key, const char* value);
    TableStateWriter& field(const char* key, const std::string& value) { return field(key, value.c_str()); }

    // Card lists that are not piles (a hand, a trick): every element is a card.
    TableStateWriter& cards(const char* key, const eng::Array* cards);
    // One card, or null.
    TableStateWriter& cardField(const char* key, const cardDetails* details);
    // Nesting, for tables with more than piles (the seats of Hearts): a list
    // under `key`, objects in it (their members written with the calls above)
    // or whole numbers.
    TableStateWriter& beginArray(const char* key);
    TableStateWriter& endArray();
    TableStateWriter& beginObject();
    TableStateWriter& endObject();
    TableStateWriter& element(int value);

    // The object, closed.
    std::string finish();

private:
    struct Json;
    void writePile(const eng::Array* pile, std::size_t firstCard = 1);
    void writeGroup(const char* key, const eng::Array* group, std::size_t firstCard);
    void writeCard(const cardDetails* details);
    const CardTable& deck_;
    std::unique_ptr<Json> json_;
};
