#include "games/klondike/KlondikeSolverTraits.h"

#include <algorithm>
#include <array>

#include "games/klondike/KlondikeDeadlock.h"
#include "games/klondike/KlondikeSolverTalon.h"

namespace klondike {
namespace {

using model::Card;
using model::Move;
using model::Pile;
using model::PileId;
using model::PileRole;
using solver::Step;

const PileId WASTE{PileRole::Waste, 0};

Step withMove(const Step& before, const Move& move) {
    Step step;
    step.reserve(before.size() + 1);
    step = before;
    step.push_back(move);
    return step;
}

// The face-up card under a column's card at `index`, or null.
const Card* faceUpUnder(const Pile& column, std::size_t index) {
    return index > 0 && column.cards[index - 1].faceUp ? &column.cards[index - 1] : nullptr;
}

SolverTraits::Source sourceInColumn(const Pile& column) {
    const std::size_t top = column.cards.size() - 1;
    if (top == 0) return SolverTraits::Source::ColumnBottom;
    return column.cards[top - 1].faceUp ? SolverTraits::Source::OnFaceUpCard : SolverTraits::Source::OnFaceDownCard;
}

// The talon card a step with draws brings to the waste's top, or null.
const Card* talonCardOf(const SolverPiles& piles, const Step& step) {
    if (!piles.stock || !piles.waste || step.size() < 2) return nullptr;
    const Move& last = step[step.size() - 2];
    if (last.from.role != PileRole::Stock) return nullptr;
    const bool turned = std::any_of(step.begin(), step.end(), [](const Move& m) { return m.to.role == PileRole::Stock; });
    const auto& cards = turned ? piles.waste->cards : piles.stock->cards;
    const auto n = static_cast<std::size_t>(last.count);
    if (n < 1 || n > cards.size()) return nullptr;
    return turned ? &cards[n - 1] : &cards[cards.size() - n];
}

}  // namespace

// Going home is taken alone when no winning line can need the card anywhere
// else. With our rules a card may come back down from its foundation, which
// decides what is safe. Take a winning line L from before the move and play it
// from after, the card c already home:
// - c sits on a face-up card b (the card it was put on): until L first uses c,
//   b stays covered in L, so it is open here. When L moves c onto a card, puts
//   a card on c, or takes the card under c off its foundation, bring c down
//   onto b first (c is its foundation's top: L cannot have put the next card
//   on it) and the two games are the same again; runs L moves from under b go
//   without c. So c home is always safe there, whatever its rank.
// - An Ace: nothing is ever put on an Ace, so L only moves it about or home;
//   drop those moves. A Deuce: only an Ace of the other colour goes on it, and
//   that Ace can go home instead; L can never need the Ace under the Deuce down
//   (nothing goes on an Ace), and the Deuce itself comes back down wherever L
//   moves it. Both are safe from anywhere, even from deep in the talon with
//   unlimited passes (the talon without the card is the same talon otherwise);
//   with one pass the draws to reach it cannot be taken back, so only the
//   waste's top counts.
// - Anything else (on a face-down card, at a column's bottom, in the talon)
//   may be needed where it is, as a base that cannot be rebuilt: L may bring
//   cards down from the foundations onto it, so no rank rule about the other
//   suits' foundations is safe with these rules. Those moves home are only
//   tried first.
bool SolverTraits::isSafeHome(const SolverPiles&, const Card& card, Source source) const {
    if (source == Source::DeepInTalon && scoring_ != Scoring::Standard) return false;
    if (homeRankOf(card.value) <= 2) return true;
    return source == Source::OnFaceUpCard;
}

bool SolverTraits::addSafeStep(const SolverPiles& piles, const Talon& talon, std::vector<Step>& out) const {
    for (int c = 0; c < piles.columnCount; ++c) {
        const Pile& column = *piles.columns[static_cast<std::size_t>(c)];
        if (column.empty()) continue;
        const Pile* home = piles.homeFor(column.cards.back());
        if (home && isSafeHome(piles, column.cards.back(), sourceInColumn(column))) {
            out.push_back({{column.id, home->id, 1}});
            return true;
        }
    }
    bool found = false;
    forEachTalonCard(talon, scoring_, [&](const Card& card, const Step& draws, int) {
        if (found) return;
        const Pile* home = piles.homeFor(card);
        if (!home || !isSafeHome(piles, card, draws.empty() ? Source::WasteTop : Source::DeepInTalon)) return;
        out.push_back(withMove(draws, {WASTE, home->id, 1}));
        found = true;
    });
    return found;
}

// A column's top card home, and its face-up runs onto other columns, except:
// - a run lying on a face-up card b, unless b goes home right after. The run
//   can only go onto b's twin c (the other card of b's rank and colour), so the
//   move swaps what lies on b and on c. Play any winning line from before it
//   with those two piles swapped: every move maps to the same move (cards on,
//   off or carried with b or c go the same way) until b or c goes home; then
//   first move the pile lying on it onto its twin and send it home, which is
//   the one form of this move offered, and both games are the same again.
// - a column's whole run onto another column, unless a King comes into the
//   emptied column right after. Lying on the column's floor or on the card it
//   moves to, the run can do the same (go home, move on, take cards); only the
//   empty column is new, and only a King can use it: a winning line can wait
//   with the move until a King comes in. (A whole column onto an empty one
//   would only give the same position.)
// - more than one empty column as a target (columns are interchangeable).
void SolverTraits::addColumnSteps(const SolverPiles& piles, const Talon& talon, std::vector<Step>& out) const {
    for (int c = 0; c < piles.columnCount; ++c) {
        const Pile& column = *piles.columns[static_cast<std::size_t>(c)];
        const std::size_t size = column.cards.size();
        if (size == 0) continue;
        if (const Pile* home = piles.homeFor(column.cards.back())) out.push_back({{column.id, home->id, 1}});
        for (std::size_t first = 0; first < size; ++first) {
            const Card& base = column.cards[first];
            if (!base.faceUp) continue;
            const Card* under = faceUpUnder(column, first);
            const Pile* underHome = under ? piles.homeFor(*under) : nullptr;
            if (under && !underHome) continue;
            const int count = static_cast<int>(size - first);
            bool emptyTried = false;
            for (int t = 0; t < piles.columnCount; ++t) {
                const Pile& target = *piles.columns[static_cast<std::size_t>(t)];
                if (t == c || !fitsOnColumn(base, target)) continue;
                if (target.empty()) {
                    if (first == 0 || emptyTried) continue;
                    emptyTried = true;
                }
                const Move move{column.id, target.id, count};
                if (underHome) out.push_back({move, {column.id, underHome->id, 1}});
                else if (first == 0) addKingSteps(piles, talon, {move}, c, t, count, out);
                else out.push_back({move});
            }
        }
    }
}

// Every King that can come into column `emptied` after `before` (which moved
// `moved` cards from it onto column `grown`): a King with something under it in
// a column, a talon King, a foundation's King.
void SolverTraits::addKingSteps(const SolverPiles& piles, const Talon& talon, const Step& before, int emptied, int grown, int moved,
                                std::vector<Step>& out) const {
    const PileId to = piles.columns[static_cast<std::size_t>(emptied)]->id;
    for (int s = 0; s < piles.columnCount; ++s) {
        const Pile& source = *piles.columns[static_cast<std::size_t>(s)];
        if (s == emptied) continue;
        const int extra = s == grown ? moved : 0;
        for (std::size_t i = 1; i < source.cards.size(); ++i) {
            if (!source.cards[i].faceUp || source.cards[i].value != model::KING) continue;
            out.push_back(withMove(before, {source.id, to, static_cast<int>(source.cards.size() - i) + extra}));
        }
    }
    // A King from the talon or a foundation would then wait for its use, a
    // Queen; that may be a run of the column just grown, so the step ends here.
    forEachTalonCard(talon, scoring_, [&](const Card& card, const Step& draws, int) {
        if (card.value != model::KING) return;
        Step step = before;
        step.insert(step.end(), draws.begin(), draws.end());
        step.push_back({WASTE, to, 1});
        out.push_back(std::move(step));
    });
    for (int k = 0; k < piles.foundationCount; ++k) {
        const Pile& foundation = *piles.foundations[static_cast<std::size_t>(k)];
        if (foundation.top() && foundation.top()->value == model::KING) out.push_back(withMove(before, {foundation.id, to, 1}));
    }
}

// A card just put on top of column `onto` from the talon or a foundation must
// be used next (see addTalonSteps and addFoundationSteps): one step runs on
// until a card goes on it that needs nothing more. Offered uses:
// - a column's run onto it; a run lying on a face-up card (the twin of `card`)
//   goes only when that card goes home right after, as for any run (see
//   addColumnSteps: the swap argument there does not care how the twin came);
// - a foundation's top onto it, or a talon card (with one pass, a talon card
//   needs no use), each then used in turn;
// - for a card off a foundation, the card under it brought down onto another
//   column, then used in turn.
// Each card down ranks one lower than the one before, so a step ends.
void SolverTraits::addUses(const SolverPiles& piles, const Chain& chain, int onto, const Card& card, int foundation,
                           std::vector<Step>& out) const {
    const PileId to = piles.columns[static_cast<std::size_t>(onto)]->id;
    const auto topOf = [&](int k) -> const Card* {
        const auto& cards = piles.foundations[static_cast<std::size_t>(k)]->cards;
        const auto taken = static_cast<std::size_t>(chain.downs[static_cast<std::size_t>(k)]);
        return cards.size() > taken ? &cards[cards.size() - 1 - taken] : nullptr;
    };
    // The two cards that go on `card`: one lower, of the other colour.
    const int rank = homeRankOf(card.value);
    const std::array<int, 2> fitting = {rank > 1 ? cardIdOf(card.suit + 1, rank - 1) : -1,
                                        rank > 1 ? cardIdOf(card.suit + 3, rank - 1) : -1};
    for (const int id : fitting) {
        if (id < 0) continue;
        const int s = piles.columnOf[static_cast<std::size_t>(id)];
        // A column this step has put a card on holds none that could go here:
        // its runs rank above that card's parent.
        if (s < 0 || s == onto || (chain.touched >> s & 1) != 0) continue;
        const Pile& source = *piles.columns[static_cast<std::size_t>(s)];
        const auto i = static_cast<std::size_t>(piles.placeOf[static_cast<std::size_t>(id)]);
        if (!source.cards[i].faceUp) continue;
        const Move move{source.id, to, static_cast<int>(source.cards.size() - i)};
        const Card* under = faceUpUnder(source, i);
        if (!under) {
            out.push_back(withMove(chain.step, move));
            continue;
        }
        // The twin goes home onto its suit's foundation as this step leaves it.
        const int k = piles.foundationIndexOfSuit[static_cast<std::size_t>(under->suit & 3)];
        const Card* homeTop = k >= 0 ? topOf(k) : nullptr;
        if (homeTop && homeRankOf(homeTop->value) + 1 == homeRankOf(under->value)) {
            Step step = withMove(chain.step, move);
            step.push_back({source.id, piles.foundations[static_cast<std::size_t>(k)]->id, 1});
            out.push_back(std::move(step));
        }
    }
    for (int k = 0; k < piles.foundationCount; ++k) {
        const Card* top = topOf(k);
        if (!top || !fitsOnCard(*top, card)) continue;
        Chain next = chain;
        next.step.push_back({piles.foundations[static_cast<std::size_t>(k)]->id, to, 1});
        ++next.downs[static_cast<std::size_t>(k)];
        addUses(piles, next, onto, *top, k, out);
    }
    uint64_t wanted = 0;
    for (const int id : fitting) wanted |= id >= 0 ? uint64_t{1} << id : 0;
    if (chain.played >= 0) wanted &= ~(uint64_t{1} << cardIdOf(*chain.talon->inDrawingOrder(chain.played)));
    if (chain.talon && (piles.inTalon & wanted) != 0) {
        const Talon talon = chain.played >= 0 ? chain.talon->afterPlaying(chain.played) : *chain.talon;
        forEachTalonCard(talon, scoring_, [&](const Card& next, const Step& draws, int place) {
            if (!fitsOnCard(next, card)) return;
            Chain more = chain;
            more.step.insert(more.step.end(), draws.begin(), draws.end());
            more.step.push_back({WASTE, to, 1});
            if (scoring_ != Scoring::Standard) {
                out.push_back(std::move(more.step));
                return;
            }
            more.talon = &talon;
            more.played = place;
            addUses(piles, more, onto, next, -1, out);
        });
    }
    if (foundation < 0) return;
    const Card* under = topOf(foundation);
    if (!under) return;
    for (int u = 0; u < piles.columnCount; ++u) {
        const Pile& column = *piles.columns[static_cast<std::size_t>(u)];
        if (u == onto || (chain.touched >> u & 1) != 0 || !fitsOnColumn(*under, column)) continue;
        Chain next = chain;
        next.step.push_back({piles.foundations[static_cast<std::size_t>(foundation)]->id, column.id, 1});
        ++next.downs[static_cast<std::size_t>(foundation)];
        next.touched |= 1u << u;
        addUses(piles, next, u, *under, foundation, out);
    }
}

// A talon card home, or onto a column. With unlimited passes every talon card
// can be reached at any time, so a winning line can leave a card in the talon
// until it is used: a card put on it (until then it could only go home, which
// it can from the talon, ride along with the card under it, or move onto that
// card's twin, and nothing is ever put on the card under it). So the card goes
// onto a column in one step with its use (see addUses). With one pass the
// talon's order cannot be kept, so the card goes alone.
// For the same reason a talon card can wait to go home until the next card of
// its suit goes home after it: not while that card is still face down.
void SolverTraits::addTalonSteps(const SolverPiles& piles, const Talon& talon, std::vector<Step>& out) const {
    uint64_t faceDown = 0;  // by card id
    for (int c = 0; c < piles.columnCount; ++c) {
        for (const Card& card : piles.columns[static_cast<std::size_t>(c)]->cards) {
            if (card.faceUp) break;
            faceDown |= uint64_t{1} << cardIdOf(card);
        }
    }
    const auto nextIsFaceDown = [&](const Card& card) {
        const int rank = homeRankOf(card.value);
        return rank < 13 && (faceDown >> cardIdOf(card.suit, rank + 1) & 1) != 0;
    };
    forEachTalonCard(talon, scoring_, [&](const Card& card, const Step& draws, int place) {
        const Pile* home = piles.homeFor(card);
        if (home && (scoring_ != Scoring::Standard || !nextIsFaceDown(card))) {
            out.push_back(withMove(draws, {WASTE, home->id, 1}));
        }
        bool emptyTried = false;
        for (int t = 0; t < piles.columnCount; ++t) {
            const Pile& target = *piles.columns[static_cast<std::size_t>(t)];
            if (!fitsOnColumn(card, target)) continue;
            if (target.empty()) {
                if (emptyTried) continue;
                emptyTried = true;
            }
            const Step played = withMove(draws, {WASTE, target.id, 1});
            if (scoring_ != Scoring::Standard) {
                out.push_back(played);
                continue;
            }
            addUses(piles, Chain{played, &talon, place, {}, 1u << t}, t, card, -1, out);
        }
    });
}

// A foundation's top card f back onto a column. A winning line that brings f
// down can wait with it until f is first used: a card put on f, or the card
// under f brought down too (until then f only rides along, moves onto its twin
// or goes home again, all of which the later move covers). So f down is one
// step with its use (see addUses).
void SolverTraits::addFoundationSteps(const SolverPiles& piles, const Talon& talon, std::vector<Step>& out) const {
    for (int k = 0; k < piles.foundationCount; ++k) {
        const Pile& foundation = *piles.foundations[static_cast<std::size_t>(k)];
        if (foundation.empty()) continue;
        const Card& down = foundation.cards.back();
        bool emptyTried = false;
        for (int t = 0; t < piles.columnCount; ++t) {
            const Pile& target = *piles.columns[static_cast<std::size_t>(t)];
            if (!fitsOnColumn(down, target)) continue;
            if (target.empty()) {
                if (emptyTried) continue;
                emptyTried = true;
            }
            Chain chain{{{foundation.id, target.id, 1}}, &talon, -1, {}, 1u << t};
            chain.downs[static_cast<std::size_t>(k)] = 1;
            addUses(piles, chain, t, down, k, out);
        }
    }
}

// Cards blocking each other for good are nearly always so from the deal on:
// asked at every position of a search the proof cost a quarter of the time
// and was never found where it had not been at the start.
bool SolverTraits::lostFromTheStart(const model::Table& table) const { return provedLost(SolverPiles(table)); }

void SolverTraits::choices(const model::Rules&, const model::Table& table, std::vector<Step>& out) const {
    SolverPiles piles(table);
    const Talon talon = Talon::of(piles);
    if (addSafeStep(piles, talon, out)) return;
    piles.indexCards();
    addColumnSteps(piles, talon, out);
    addTalonSteps(piles, talon, out);
    addFoundationSteps(piles, talon, out);
}

namespace {

// One multiply a card (FNV-1a on whole cards), mixed well once a pile: the
// hash is taken of every position the search makes.
constexpr uint64_t FNV_PRIME = 0x100000001b3ULL;

uint64_t hashColumn(const Pile& column) {
    uint64_t hash = 0xcbf29ce484222325ULL ^ column.cards.size();
    for (const Card& card : column.cards) {
        hash = (hash ^ (static_cast<uint64_t>(card.deckIndex) * 2 + (card.faceUp ? 1 : 0))) * FNV_PRIME;
    }
    return solver::mixHash(hash, column.cards.size());
}

}  // namespace

uint64_t SolverTraits::hash(const model::Table& table) const {
    const SolverPiles piles(table);
    uint64_t hash = static_cast<uint64_t>(scoring_);
    // Columns in any order are the same position; foundations follow from the rest.
    std::array<uint64_t, SolverPiles::MAX_COLUMNS> columns{};
    const auto count = static_cast<std::size_t>(piles.columnCount);
    for (std::size_t c = 0; c < count; ++c) columns[c] = hashColumn(*piles.columns[c]);
    std::sort(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t c = 0; c < count; ++c) hash = solver::mixHash(hash, columns[c]);
    const Pile* stock = piles.stock;
    const Pile* waste = piles.waste;
    if (!stock || !waste) return hash;
    if (scoring_ != Scoring::Standard) {
        hash = solver::mixHash(hash, solver::hashPile(*stock));
        return solver::mixHash(hash, solver::hashPile(*waste));
    }
    // The talon in drawing order, stock top first then the waste from its
    // bottom, read round from its lowest card: the same for every split.
    const std::size_t stockSize = stock->cards.size();
    const std::size_t size = stockSize + waste->cards.size();
    const auto at = [&](std::size_t i) {
        return i < stockSize ? stock->cards[stockSize - 1 - i].deckIndex : waste->cards[i - stockSize].deckIndex;
    };
    std::size_t lowest = 0;
    for (std::size_t i = 1; i < size; ++i) {
        if (at(i) < at(lowest)) lowest = i;
    }
    uint64_t talon = 0xcbf29ce484222325ULL ^ size;
    for (std::size_t i = lowest; i < size; ++i) talon = (talon ^ static_cast<uint64_t>(at(i))) * FNV_PRIME;
    for (std::size_t i = 0; i < lowest; ++i) talon = (talon ^ static_cast<uint64_t>(at(i))) * FNV_PRIME;
    return solver::mixHash(hash, talon);
}

bool SolverTraits::isSafe(const model::Table& table, const Step& step) const {
    const Move& move = step.back();
    if (move.to.role != PileRole::Foundation || move.from.role == PileRole::Foundation) return false;
    const SolverPiles piles(table);
    if (step.size() == 1 && move.from.role == PileRole::Column) {
        const model::Pile* column = table.find(move.from);
        if (!column || column->empty() || move.count != 1) return false;
        return isSafeHome(piles, column->cards.back(), sourceInColumn(*column));
    }
    if (move.from.role != PileRole::Waste) return false;
    if (step.size() == 1) return piles.waste && piles.waste->top() && isSafeHome(piles, *piles.waste->top(), Source::WasteTop);
    const Card* card = talonCardOf(piles, step);
    return card && isSafeHome(piles, *card, Source::DeepInTalon);
}

bool SolverTraits::isUseless(const model::Table& table, const Step& step) const {
    const Move& move = step.back();
    if (step.size() != 1 || move.from.role != PileRole::Column || move.to.role != PileRole::Column) return false;
    const Pile* from = table.find(move.from);
    const Pile* to = table.find(move.to);
    if (!from || !to || move.count < 1 || static_cast<std::size_t>(move.count) > from->cards.size()) return true;
    const std::size_t first = from->cards.size() - static_cast<std::size_t>(move.count);
    if (first == 0) return to->empty();  // a whole column onto an empty one goes nowhere
    const Card* under = faceUpUnder(*from, first);
    return under && !SolverPiles(table).homeFor(*under);  // see addColumnSteps
}

int SolverTraits::priority(const model::Table& table, const Step& step) const {
    if (step.front().from.role == PileRole::Foundation) return -10;
    const Move& move = step.back();
    int draws = 0;
    for (const Move& part : step) draws += part.from.role == PileRole::Stock ? part.count : 0;
    draws = std::min(draws, 30);
    // Turning a card over first, then cards home (the safe ones are taken alone
    // before any of this), then talon cards, then runs that turn nothing.
    if (move.to.role == PileRole::Foundation) return 40 - draws;
    if (move.from.role == PileRole::Column) {
        const Pile* from = table.find(move.from);
        if (!from || static_cast<std::size_t>(move.count) > from->cards.size()) return 0;
        const std::size_t first = from->cards.size() - static_cast<std::size_t>(move.count);
        int faceDown = 0;
        for (std::size_t i = 0; i < first; ++i) faceDown += from->cards[i].faceUp ? 0 : 1;
        return faceDown > 0 ? 50 + faceDown : 20;  // turning a card, the deepest columns first
    }
    return 30 - draws;  // a talon card onto a column
}

}  // namespace klondike
