#pragma once
namespace quillary::cli {
int RunCalc();
}
