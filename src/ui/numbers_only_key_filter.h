#pragma once
// The one key filter of every numeric text box lives with the set-up window's boxes.
#include "ui/setup/numbers_only_key_filter.h"
