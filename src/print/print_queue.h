#pragma once
// The system's print queues (CUPS), asked directly: whether a queue is there and takes
// jobs, and a finished PDF handed to it as one job whose number comes back. The printer
// engine of the toolkit drops what the queue answers, so a refused job would pass for
// printed; here every answer is kept.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillary::print {

struct QueueState {
    bool found = false;      // the queue is known to the scheduler (which answered)
    bool accepting = false;  // it takes new jobs
    bool paused = false;     // it takes jobs but holds them until it is resumed
    std::string reason;      // what the scheduler said when the queue was not found
};

// destination: the queue's name, optionally followed by "/instance".
QueueState CheckQueue(std::string_view destination);

struct QueueJob {
    int id = 0;          // the job's number; 0 when the queue did not take it
    std::string reason;  // why not
};

using JobOptions = std::vector<std::pair<std::string, std::string>>;

// Sends pdf to destination as one job titled title with the given options.
QueueJob SubmitPdf(std::string_view destination, std::string_view title, std::string_view pdf,
                   const JobOptions& options);

// The queue's name without its instance: jobs go to the queue itself.
std::string QueueName(std::string_view destination);

}  // namespace quillary::print
