/*
 * Runs two background searches for a table, one for the verdict on a deal and one for a hint, and
 * turns their answers into a text line, a message bubble or a move to show. attach must come
 * first, since newDeal and hint do nothing without a table and rules. A new deal goes through
 * solveDeal to dealSolved, which may deal again and call solveDeal once more, so the winnable-only
 * search is a loop driven by answers. While it runs, searching_ keeps hint from starting.
 */
#include "cards/table/SolverPlay.h"

#include <string>

#include "cards/table/TablePiles.h"
#include "engine/actions/IntervalActions.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "ui/GraphicsBase.h"

namespace {

constexpr int HINT_TAG = 0x4849;
constexpr float HINT_GROWTH = 1.12f, HINT_BEAT_SECONDS = 0.15f;
constexpr unsigned HINT_BEATS = 2;
constexpr int MESSAGE_Z = 1 << 30;

int lineSize() { return static_cast<int>(GraphicsBase::textUnit() * 0.35f); }
int messageSize() { return static_cast<int>(GraphicsBase::textUnit() * 0.6f); }

}  // namespace

// A picture already pulsing is left to finish: a second pulse would start from a grown size.
void SolverPlay::pulse(cardDetails* details) {
    if (!details || !details->sprite || details->sprite->getActionByTag(HINT_TAG)) return;
    // Growing by 1.12 and then by 1 / 1.12 multiplies back to the starting scale, whatever that
    // was. Two beats of 0.15 s up and 0.15 s down take 0.6 s.
    eng::Action* beat = eng::Repeat::create(eng::Sequence::create(eng::ScaleBy::create(HINT_BEAT_SECONDS, HINT_GROWTH),
                                                                  eng::ScaleBy::create(HINT_BEAT_SECONDS,
                                                                                       1.0f / HINT_GROWTH)),
                                            HINT_BEATS);
    beat->setTag(HINT_TAG);
    details->sprite->runAction(beat);
}

void SolverPlay::attach(GraphicsBase& table, Game game, float x, float y) {
    table_ = &table;
    game_ = std::move(game);
    line_ = table.addLabel(x, y, "", lineSize());
    if (line_) {
        line_->setName("verdict");
        line_->setOpacity(170);  // quiet: the game comes first
    }
}

bool SolverPlay::winnableOnly() { return eng::KeyValueStore::getInstance()->getBoolForKey(WINNABLE_ONLY_KEY, false); }

std::string SolverPlay::verdictText() const { return line_ ? line_->getString() : std::string(); }

void SolverPlay::cancel() {
    verdict_.cancel();
    hint_.cancel();
    searching_ = false;
}

void SolverPlay::newDeal() {
    if (!table_ || !game_.rules) return;
    // A hint asked for on the old deal must not point into the new one.
    hint_.cancel();
    searchedSeconds_ = 0;
    dealsTried_ = 0;
    // The setting is read once per deal, so a toggle during a search leaves that search as it is.
    searching_ = winnableOnly();
    if (searching_) message("Looking for a winnable deal...");
    solveDeal();
}

void SolverPlay::solveDeal() {
    // The verdict of the previous deal must not stand beside the new one while it is being solved.
    if (line_) line_->setString("");
    ++dealsTried_;
    verdict_.solve(game_.rules, game_.traits, game_.snapshot(), verdictLimits,
                   [this](const solver::Answer& answer) { dealSolved(answer); });
}

void SolverPlay::dealSolved(const solver::Answer& answer) {
    searchedSeconds_ += answer.seconds;
    if (searching_ && answer.verdict != solver::Verdict::Winnable) {
        // Unknown counts as a failed try just like NotWinnable. The bound is checked between deals
        // on the summed solver time: with a bound of 10 s and answers of 2 s each, the fourth (8
        // s) leads to another deal and the fifth (10 s) ends the search.
        if (searchedSeconds_ < winnableSearchSeconds) {
            game_.dealAgain();
            solveDeal();
            return;
        }
        // The last deal stays on the table, and its own verdict still goes to the line below.
        searching_ = false;
        message("No winnable deal found in time: this one may not be winnable");
    } else if (searching_) {
        searching_ = false;
        message(("A winnable deal, found in " + std::to_string(dealsTried_) + (dealsTried_ == 1 ? " try" : " tries"))
                    .c_str());
    }
    if (!line_) return;
    switch (answer.verdict) {
        case solver::Verdict::Winnable: line_->setString(CAN_BE_WON); break;
        case solver::Verdict::NotWinnable: line_->setString(CANNOT_BE_WON); break;
        case solver::Verdict::Unknown: line_->setString(""); break;
    }
}

void SolverPlay::hint() {
    if (!table_ || !game_.rules || searching_) return;
    hint_.solve(game_.rules, game_.traits, game_.snapshot(), hintLimits, [this](const solver::Answer& answer) {
        // A winnable answer with an empty line has no first move to show, so it ends in the last
        // message, as an unknown verdict does.
        if (answer.verdict == solver::Verdict::Winnable && !answer.line.empty()) {
            if (game_.showMove) game_.showMove(answer.line.front());
        } else if (answer.verdict == solver::Verdict::NotWinnable) {
            message("No winning move from here");
        } else {
            message("No winning move known");
        }
    });
}

void SolverPlay::pointAt(const TablePiles& piles, const model::Move& move) {
    eng::Array* from = piles.pileOf(move.from);
    eng::Array* to = piles.pileOf(move.to);
    if (from && !from->empty()) {
        const std::size_t count = static_cast<std::size_t>(move.count < 1 ? 1 : move.count);
        // The lowest card of the group is counted from the top: 8 elements and a count of 3 give
        // index 5. A count that reaches or exceeds the array's size gives index 0.
        pulse(from->at<cardDetails>(from->count() > count ? from->count() - count : 0));
    }
    // The top of the target pile is left alone when the move stays within one pile.
    if (to && !to->empty() && !(to == from)) pulse(to->last<cardDetails>());
}

void SolverPlay::toggleWinnableOnly() {
    const bool on = !winnableOnly();
    eng::KeyValueStore::getInstance()->setBoolForKey(WINNABLE_ONLY_KEY, on);
    message(on ? "Winnable deals only: on (from the next deal)" : "Winnable deals only: off");
}

void SolverPlay::message(const char* text) {
    if (!table_) return;
    // Above every card, whatever heights the table gives its cards (Pyramid's climb from 100000).
    if (eng::Label* bubble = table_->showMessageBubble(640, 400, text, messageSize(), 100)) {
        bubble->setLocalZOrder(MESSAGE_Z);
    }
}
