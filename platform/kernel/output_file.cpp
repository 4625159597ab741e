#include "platform/kernel/output_file.h"

namespace platform {

namespace {

// Bytes gathered before they go to the file.
constexpr size_t kBuffer = 64 * 1024;

}  // namespace

std::optional<OutputFile> OutputFile::create(const std::filesystem::path& target, std::string& error) {
    error = CheckOutputTarget(target);
    if (!error.empty()) return std::nullopt;
    // The new file goes beside the file that the target stands for.
    const auto behind = FileBehindLink(target);
    auto file = NewFile::create(behind ? *behind : target, error);
    if (!file) return std::nullopt;
    return OutputFile(target, std::move(*file));
}

OutputFile::OutputFile(std::filesystem::path target, NewFile file)
    : target_(std::move(target)), file_(std::move(file)) {
    buffer_.reserve(kBuffer);
}

void OutputFile::write(std::string_view bytes) {
    if (failed_ || !file_) return;
    if (buffer_.size() + bytes.size() > kBuffer && !flush()) return;
    if (bytes.size() >= kBuffer) {
        file_->write(bytes, failed_);
        return;
    }
    buffer_.append(bytes);
}

bool OutputFile::flush() {
    if (buffer_.empty() || failed_) return !failed_;
    file_->write(buffer_, failed_);
    buffer_.clear();
    return !failed_;
}

std::string OutputFile::failure(const std::error_code& error) const {
    return "cannot write " + target_.string() + ": " + error.message();
}

std::string OutputFile::writeError() const { return failed_ ? failure(failed_) : std::string(); }

bool OutputFile::commit(std::string& error) {
    if (!file_) {
        error = "cannot write " + target_.string();
        return false;
    }
    // What is still buffered goes out first: a write that failed is the
    // reason told, whatever happened to the target meanwhile.
    const bool written = flush();
    const bool replaced = written && file_->replace(target_, newMode_, error);
    if (!written) error = failure(failed_);
    file_.reset();
    return replaced;
}

}  // namespace platform
