/*
 * Looks up a CUPS destination and hands it a finished PDF as a single job, with the calls going to
 * the default scheduler connection. CheckQueue reads the queue's state from the destination's
 * options; SubmitPdf creates the job, sends the document and closes it, in that order. A CUPS
 * failure comes back as text in reason, and a job number is returned only once the whole document
 * was taken.
 */
#include "print/print_queue.h"

#include <cups/cups.h>

#include <memory>

namespace quillary::print {

namespace {

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

std::string LastError() {
    const char* text = cupsLastErrorString();
    return text && *text ? std::string(text) : std::string("the print system did not answer");
}

std::string Option(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? std::string(value) : std::string();
}

}  // namespace

std::string QueueName(std::string_view destination) {
    const auto slash = destination.find('/');
    return std::string(destination.substr(0, slash));
}

QueueState CheckQueue(std::string_view destination) {
    QueueState state;
    const std::string name = QueueName(destination);
    const auto slash = destination.find('/');
    // Without a slash, npos + 1 would wrap to 0 and the whole name would pass for the instance.
    const std::string instance = slash == std::string_view::npos ? std::string() : std::string(destination.substr(slash + 1));
    if (name.empty()) {
        state.reason = "no printer was chosen";
        return state;
    }
    const std::unique_ptr<cups_dest_t, DestDeleter> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str()));
    if (!dest) {
        // A null destination with an OK status means that the scheduler answered but knows no such
        // queue; otherwise the last error says what failed.
        state.reason = cupsLastError() == IPP_STATUS_OK ? "the printer " + name + " is not there" : LastError();
        return state;
    }
    state.found = true;
    // A queue that says nothing about accepting is taken at its word that it does.
    state.accepting = Option(*dest, "printer-is-accepting-jobs") != "false";
    state.paused = Option(*dest, "printer-state") == std::to_string(IPP_PSTATE_STOPPED);
    return state;
}

QueueJob SubmitPdf(std::string_view destination, std::string_view title, std::string_view pdf,
                   const JobOptions& options) {
    QueueJob job;
    const std::string name = QueueName(destination);
    const std::string jobTitle(title);
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    // cupsAddOption returns the new length and may move the array; a repeated key replaces the
    // earlier value.
    for (const auto& [key, value] : options) count = cupsAddOption(key.c_str(), value.c_str(), count, &cupsOptions);
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), jobTitle.c_str(), count, cupsOptions);
    // cupsCreateJob has already put the options into its request, so they are freed here for both
    // outcomes.
    cupsFreeOptions(count, cupsOptions);
    if (id <= 0) {
        job.reason = LastError();
        return job;
    }
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), id, jobTitle.c_str(), CUPS_FORMAT_PDF, 1) ==
                HTTP_STATUS_CONTINUE;
    sent = sent && cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
    // The document is finished even after a failed write, so that the scheduler answers.
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str());
    if (!sent || finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
        // The reason is read before the cancel, whose own request would replace the last error.
        job.reason = LastError();
        // A job left without its document would wait for ever; it goes.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), id, 1);
        return job;
    }
    job.id = id;
    return job;
}

}  // namespace quillary::print
