/*
 * Wraps the completion callback of each transfer so that its outcome becomes a line of text.
 * start() arranges for lines to be added as transfers finish and print() takes them out, with the
 * mutex guarding the list between the threads. The callback holds this, so the report must outlive
 * its transfers.
 */
#include "DownloadReport.h"

#include <engine/PrintableText.h>

namespace {

// "http://host:port/prd/a.zip" gives "prd/a.zip": the server's address changes from run to run.
std::string pathOf(const std::string& url) {
    // Searching past "://" keeps its slashes from being taken for the path; an address with no
    // path is returned whole.
    const size_t scheme = url.find("://");
    const size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return path == std::string::npos ? url : url.substr(path + 1);
}

}  // namespace

void DownloadReport::start(const engine::HttpTransfer& transfer, Done done) {
    inner->start(transfer,
                 [this, url = transfer.url, done = std::move(done)](engine::HttpTransferResult result) {
                     {
                         // Noted before the client hears of it, so the line is there when the game reacts.
                         const std::lock_guard lock(mutex);
                         lines.push_back(line(url, result));
                     }
                     // Called with the lock released, so the client's reaction never runs while
                     // the list is held.
                     done(std::move(result));
                 });
}

void DownloadReport::print(std::ostream& out) {
    std::vector<std::string> ready;
    {
        // Swapped out under the lock and written after it, so slow output does not hold up a
        // finishing transfer.
        const std::lock_guard lock(mutex);
        ready.swap(lines);
    }
    for (const std::string& text : ready)
        out << text << '\n';
    if (!ready.empty())
        out.flush();
}

std::string DownloadReport::line(const std::string& url, const engine::HttpTransferResult& result) {
    std::string text = "sparvo-play: download " + engine::PrintableText::ofUrl(pathOf(url)) + ": ";
    if (!result.completed)
        return text + "failed (" +
               engine::PrintableText::of(result.error.empty() ? "no answer" : result.error) + ")";
    return text + std::to_string(result.status) + ", " + std::to_string(result.body.size()) + " bytes";
}
