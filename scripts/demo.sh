#!/usr/bin/env bash
# Shows the engine at work on the command line: a new data file, two pay periods
# posted, and the register. Needs build/quillary-cli (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

demo=$(mktemp -d)
trap 'rm -rf "$demo"' EXIT
cat > "$demo/setup.json" <<'JSON'
{"Particulars": ["Pat Employer", "1 Main Street", "Springfield, IL 62701", "217-555-0100",
                 "36-1234567", "Chris Nanny", "2 Elm Street", "Springfield, IL 62702",
                 "217-555-0199", "123-45-6789"],
 "StateName": "Illinois", "WithholdFederal": true, "WithholdState": true,
 "FederalAllowances": 1, "FederalSingle": true, "PaysWeekly": true,
 "HourlyRate": "10.00", "UcRate": 0.005, "OtherDeductionAmount": "0"}
JSON
echo '{"IL": {"IL Exemptions": "1"}}' > "$demo/options.json"

cli=build/quillary-cli
$cli new "$demo/payroll.qdf" --setup "$demo/setup.json"
$cli post "$demo/payroll.qdf" --date 01/09/98 --regular 40 --overtime 5 --check-date 01/09/98 \
     --check-number 101 --options "$demo/options.json"
$cli post "$demo/payroll.qdf" --date 01/16/98 --regular 40 --cash --options "$demo/options.json"
$cli show "$demo/payroll.qdf"
