#pragma once
// A payment of no hours pays no wages: the row it would post is almost always a slip
// (an emptied hours box), so the user is asked first and the safe answer is No.
#include "core/prompt.h"

namespace quillary {

struct PaymentEntry;

// True when the entry has hours, or the user answered Yes to recording a payment of none.
bool ConfirmZeroHours(const PaymentEntry& entry, Prompt& prompt);

}  // namespace quillary
