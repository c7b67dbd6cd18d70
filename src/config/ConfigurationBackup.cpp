#include "config/ConfigurationBackup.h"

#include <sodium.h>

#include <array>
#include <charconv>
#include <fstream>
#include <optional>

#include "link/ReplyParser.h"

namespace qz5::config {

namespace {

constexpr std::string_view kHeading = "QZ5 Config configuration backup\n";
constexpr std::string_view kCrLfHeading = "QZ5 Config configuration backup\r\n";
constexpr std::string_view kChecksumLabel = "SHA-256: ";
constexpr std::string_view kSizeUnit = " bytes";
constexpr std::string_view kNothingSent = " Nothing was sent to the unit.";

std::string Checksum(std::string_view body)
{
    // libsodium asks to be initialised once before use; SHA-256 itself needs nothing of it.
    [[maybe_unused]] static const int initialised = sodium_init();
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(body.data()), body.size());
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return hex.data();
}

std::string Section(std::string_view name, std::string_view answer)
{
    return std::string(name) + ": " + std::to_string(answer.size()) + std::string(kSizeUnit) + "\n" +
           std::string(answer) + "\n";
}

// A file's text read from the front. Every length taken is checked against what is left.
class FileText {
public:
    explicit FileText(std::string_view text) : rest_(text) {}

    bool AtEnd() const { return rest_.empty(); }
    std::size_t Consumed(std::string_view whole) const { return whole.size() - rest_.size(); }

    // The text of the next line, without its LF; nothing when no whole line is left.
    std::optional<std::string_view> Line()
    {
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return line;
    }

    // The text after `label` on the next line, which must begin with it.
    std::optional<std::string_view> Field(std::string_view label)
    {
        const auto line = Line();
        if (!line || !line->starts_with(label))
            return std::nullopt;
        return line->substr(label.size());
    }

    // "name: N bytes", then N bytes of an answer and an LF.
    std::optional<std::string> Answer(std::string_view name)
    {
        auto size = Field(std::string(name) + ": ");
        if (!size || !size->ends_with(kSizeUnit))
            return std::nullopt;
        size->remove_suffix(kSizeUnit.size());
        // The length is checked against what is left before it is used.
        const auto length = Length(*size);
        if (!length || *length >= rest_.size() || rest_[*length] != '\n')
            return std::nullopt;
        std::string answer(rest_.substr(0, *length));
        rest_.remove_prefix(*length + 1);
        return answer;
    }

private:
    // Decimal digits only (no sign, no blank), within the range of the type.
    static std::optional<std::size_t> Length(std::string_view digits)
    {
        std::size_t length = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        return length;
    }

    std::string_view rest_;
};

std::string Damaged(std::string_view how)
{
    return "The file is damaged: " + std::string(how) + "." + std::string(kNothingSent);
}

// The parts of a backup in the order they are written, or nothing when the file is not so.
std::optional<Backup> ReadParts(FileText& text)
{
    if (!text.Line())  // the heading
        return std::nullopt;
    const auto savedAt = text.Field("Saved: ");
    // The serial number and product code are for a person reading the file; the identity
    // answer below is what counts.
    if (!savedAt || !text.Field("Serial Number: ") || !text.Field("Product Code: "))
        return std::nullopt;
    auto configuration = text.Answer("Configuration answer");
    auto identity = text.Answer("Identity answer");
    if (!configuration || !identity)
        return std::nullopt;
    return Backup{std::string(*savedAt), {std::move(*configuration), std::move(*identity)}};
}

}  // namespace

std::string WithChecksum(std::string body)
{
    const std::string checksum = Checksum(body);
    return body + std::string(kChecksumLabel) + checksum + "\n";
}

std::string WriteBackup(const Backup& backup)
{
    std::string body(kHeading);
    body += "Saved: " + backup.savedAt + "\n";
    body += "Serial Number: " + link::SerialNumberOf(backup.report.identity) + "\n";
    body += "Product Code: " + link::ProductCodeOf(backup.report.identity) + "\n";
    body += Section("Configuration answer", backup.report.configuration);
    body += Section("Identity answer", backup.report.identity);
    return WithChecksum(std::move(body));
}

std::variant<Backup, std::string> ReadBackup(std::string_view file)
{
    if (file.starts_with(kCrLfHeading))
        return "The file's line ends have been changed to CR LF (as a text editor or a copy in text mode "
               "does), so it is no longer the file that was saved: load the file as it was saved." +
               std::string(kNothingSent);
    if (!file.starts_with(kHeading))
        return "The file is not a configuration backup of QZ5 Config." + std::string(kNothingSent);
    FileText text(file);
    std::optional<Backup> backup = ReadParts(text);
    const std::string_view body = file.substr(0, text.Consumed(file));
    const auto checksum = text.Field(kChecksumLabel);
    if (!backup || !checksum || !text.AtEnd())
        return Damaged("it is cut short, or its parts do not fit together");
    if (*checksum != Checksum(body))
        return Damaged("its contents do not match the check sum written with them");
    return std::move(*backup);
}

std::variant<Backup, std::string> ReadBackupFile(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error)
        return "The file could not be read: " + error.message() + "." + std::string(kNothingSent);
    if (!std::filesystem::is_regular_file(status))
        return "This is not a regular file, so it cannot be a configuration backup." + std::string(kNothingSent);
    const auto size = std::filesystem::file_size(path, error);
    const auto tooLarge = [](std::uintmax_t bytes) {
        return "The file is too large to be a configuration backup: " + std::to_string(bytes) +
               " bytes, where a backup has at most " + std::to_string(kMaxBackupBytes) + "." +
               std::string(kNothingSent);
    };
    if (!error && size > kMaxBackupBytes)
        return tooLarge(size);

    std::ifstream in(path, std::ios::binary);
    std::string content(kMaxBackupBytes + 1, '\0');
    if (in)
        in.read(content.data(), static_cast<std::streamsize>(content.size()));
    if (!in.is_open() || in.bad())
        return "The file could not be read." + std::string(kNothingSent);
    content.resize(static_cast<std::size_t>(in.gcount()));
    if (content.size() > kMaxBackupBytes)
        return tooLarge(content.size());  // it grew after it was measured
    return ReadBackup(content);
}

}  // namespace qz5::config
