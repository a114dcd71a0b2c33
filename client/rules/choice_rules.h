#pragma once
// Which choices of a group a player can take, and at what cost, by the rules of the choice
// screens: a hidden choice shows only while its gate is open, a picture group offers its first
// choice on the left and its last on the right, a paid choice is free once owned, and a timed
// group left alone takes one of its free choices (its first button when none is free).

#include <vector>

#include "client/data/table_records.h"

namespace Vantor::ChoiceRules {

// A choice as the rules see it.
struct Choice {
  int selectIndex = 0;
  int price = 0;      // QTY: clovers
  bool ad = false;    // ADVERTISEMENT: taken after a rewarded ad
  bool hidden = false;
  bool image = false;  // a non-empty IMAGE
};

bool FreeToTake(int price, bool owned);

// Positions (in group order) of the choices a player can touch.
std::vector<std::size_t> Offered(const std::vector<Choice>& group, bool timed, bool hiddenOpen);

// Position of the choice a timed group takes when its time runs out, among those `Offered`:
// every free one may be taken (`owned` tells which paid ones are owned); none free gives the first
// offered, which then asks to be bought.
std::vector<std::size_t> TakenOnTimeOut(const std::vector<Choice>& group, const std::vector<std::size_t>& offered,
                                        const std::vector<bool>& owned);

}  // namespace Vantor::ChoiceRules
