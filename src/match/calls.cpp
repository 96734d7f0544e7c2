// The calls of a deal, asked seat by seat in playing order from the seat that leads.
#include <algorithm>

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "players/classic.h"

using plat::Sequence;

Sequence GameControllerScript::ask_calls() {
  play_started_ = {};
  // Every expert seat's call shows before play may start: it calls only in its turn.
  const bool every_call_first = std::any_of(rules::kSeats.begin(), rules::kSeats.end(),
                                            [this](rules::Seat s) { return is_expert(s); });
  // The calls begin as the dialog opens, which waits while the settings show.
  open_when_table_free([this, every_call_first] {
    if (hooks.open_call_dialog) hooks.open_call_dialog(state.turn, every_call_first);
    start_sequence(call_round());
  });
  co_await play_started_;
}

Sequence GameControllerScript::call_round() {
  const rules::Seat leader = rules::seat_at(state.turn);
  for (int n = 0; n < 4; ++n) {
    const rules::Seat seat = rules::seat_after(leader, n);
    if (seat != rules::Seat::You) {
      co_await computer_call(seat);
    } else if (hooks.ask_your_call) {
      co_await your_call();
    }
  }
}

Sequence GameControllerScript::your_call() {
  // The call counts from the moment the dialog answers: play may start in the same frame.
  plat::Signal<int> answered;
  hooks.ask_your_call([this, answered](int call) mutable {
    state.deal.set_call(rules::Seat::You, call);
    answered.complete(call);
  });
  co_await answered;
}

Sequence GameControllerScript::computer_call(rules::Seat seat) {
  if (hooks.show_thinking) hooks.show_thinking(seat);
  if (is_expert(seat)) {
    expert::CallTicket ticket = experts.ask_call(state, app().prefs(), seat);
    co_await plat::seconds(thinking_delay);
    co_await ExpertSeats::answered(ticket);
    // Only a newer request drops one; the rule lists stand in.
    state.deal.set_call(seat, ticket.ready() ? ticket.get().call : players::classic_call(state.deal, seat));
  } else {
    co_await plat::seconds(thinking_delay);  // its call was worked out when the cards were dealt
  }
  if (hooks.show_call) hooks.show_call(seat, state.deal.call(seat));
}
