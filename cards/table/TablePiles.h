#pragma once
// The link between a scene's piles (eng::Array, element 0 the base record) and
// their roles in the card model, and the snapshot of the table into the model.
#include <optional>
#include <vector>

#include "cards/CardTable.h"
#include "cards/model/Table.h"
#include "engine/base/Array.h"

class TablePiles {
public:
    // `pile` plays `id` from now on; linking it again changes its id.
    void link(eng::Array* pile, model::PileId id);
    // Each pile of `group` plays `role`, with its place in the group as index.
    void linkGroup(eng::Array* group, model::PileRole role);
    // A pile of cards only, with no base record (Spider's stock groups and
    // completed runs): its element 0 is its bottom card.
    void linkWithoutBase(eng::Array* pile, model::PileId id);
    void clear() { links_.clear(); }

    std::optional<model::PileId> idOf(const eng::Array* pile) const;
    bool is(const eng::Array* pile, model::PileRole role) const;
    eng::Array* pileOf(model::PileId id) const;

    // The model card of a card lying on the table.
    static model::Card cardOf(const CardTable& deck, const cardDetails& details);
    // Every linked pile, bottom to top without its base record, in link order.
    model::Table snapshot(const CardTable& deck) const;

private:
    struct Link {
        eng::RefPtr<eng::Array> pile;
        model::PileId id;
        bool hasBase = true;
    };
    void link(eng::Array* pile, model::PileId id, bool hasBase);
    std::vector<Link> links_;
};
