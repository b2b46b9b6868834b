/*
 * Runs a fleet of meters in one process. Run checks the descriptor limit and opens the shared
 * trace and HTTP services. It then starts each member in a directory of its own, with its own
 * listen port and decoder reference number, opens the control socket and runs the Qt event loop.
 * RunLine routes each "meter N REST" control line to meter N through a runner that is built per
 * client and per meter. The destructor closes the control clients before the meters.
 */
#include "platform/fleet_program.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "core/text_numbers.h"
#include "platform/message_sink.h"
#include "platform/signal_watcher.h"
#include "store/register_catalog.h"

namespace ardvane {

namespace {

// The width, zero-padded, of the number (meter number less one) that precedes the check digit.
constexpr int kDecoderReferenceBase = 10;

// Each meter holds its lock file and its listening socket, and a client once one connects.
constexpr rlim_t kDescriptorsPerMeter = 3;
// The process's own: standard streams, Qt's, the signal watcher, the trace, the control
// socket with its clients, and the files a save opens for a moment.
constexpr rlim_t kProcessDescriptors = 24 + ControlServer::kMaxClients;

// A large fleet needs more descriptors than the usual soft limit of 1024, and may have up to
// the hard limit. Returns the limit in force.
rlim_t RaiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return RLIM_INFINITY;
  if (limit.rlim_cur < limit.rlim_max) {
    const rlim_t soft = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    // If raising the limit fails, the old soft limit stays in force and is the one returned.
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return soft;
  }
  return limit.rlim_cur;
}

// Why a fleet of size meters cannot have the descriptors it needs, or "".
std::string DescriptorShortage(int size) {
  const rlim_t limit = RaiseDescriptorLimit();
  // Example: 100 meters need 24 + 16 + 3 * 100 = 340 descriptors.
  const rlim_t needed = kProcessDescriptors + kDescriptorsPerMeter * static_cast<rlim_t>(size);
  if (limit >= needed) return "";
  const rlim_t fits =
      limit > kProcessDescriptors ? (limit - kProcessDescriptors) / kDescriptorsPerMeter : 0;
  return "a fleet of " + std::to_string(size) + " meters needs " + std::to_string(needed) +
         " open files, but the limit is " + std::to_string(limit) + " (ulimit -n); at most " +
         std::to_string(fits) + " meters fit";
}

// The words of "meter I REST": I and REST, or nullopt when the line does not start so.
std::optional<std::pair<int, std::string>> SplitMeterLine(const std::string& line) {
  constexpr std::string_view kPrefix = "meter ";
  // The line must start with "meter " and carry a space after the number, so "meter 3" with
  // nothing after it is refused.
  if (line.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
  const std::size_t end = line.find(' ', kPrefix.size());
  if (end == std::string::npos) return std::nullopt;
  const std::optional<std::int32_t> number =
      ParseDecimal(std::string_view(line).substr(kPrefix.size(), end - kPrefix.size()));
  if (!number) return std::nullopt;
  return std::make_pair(*number, line.substr(end + 1));
}

}  // namespace

FleetProgram::FleetProgram(const ProgramOptions& options, std::ostream& log)
    : options_(options), log_(log), services_(options, log) {}

FleetProgram::~FleetProgram() {
  // The control clients go before the meters their lines reach.
  services_.CloseControl();
  members_.clear();
}

std::string FleetProgram::MeterDirectoryName(int number) {
  char name[32];
  // Example: meter 7 lives in meter-0007. Numbers above 9999 simply take more digits.
  std::snprintf(name, sizeof name, "meter-%04d", number);
  return name;
}

std::string FleetProgram::DecoderReferenceNumber(int number) {
  char digits[16];
  // Meter 1 gets the digits 0000000000 and meter 12 gets 0000000011, each followed by the Luhn
  // check digit of those digits.
  std::snprintf(digits, sizeof digits, "%0*d", kDecoderReferenceBase, number - 1);
  return std::string(digits) + static_cast<char>('0' + LuhnCheckDigit(digits));
}

int FleetProgram::Run() {
  if (const std::string shortage = DescriptorShortage(options_.fleet); !shortage.empty()) {
    log_ << "ardvane: " << shortage << std::endl;
    return 1;
  }
  if (!services_.OpenTrace() || !services_.OpenHttp()) return 2;
  bool stopped = false;
  // The flag stops the start-up loop below. QCoreApplication::exit ends exec once the event loop
  // is running.
  SignalWatcher watcher([&stopped] {
    stopped = true;
    QCoreApplication::exit(0);
  });
  members_.resize(static_cast<std::size_t>(options_.fleet));
  int started = 0;
  for (int number = 1; number <= options_.fleet && !stopped; ++number) {
    if (StartMember(number, members_[static_cast<std::size_t>(number - 1)])) ++started;
  }
  // A stop during start-up ends with status 0 even when some meters did start.
  if (stopped) return 0;
  if (started == 0) {
    log_ << "ardvane: no meter of the fleet started" << std::endl;
    return 1;
  }
  const bool control = services_.OpenControl([this](std::ostream& out) {
    // One runner slot per meter for this client, each empty until the client's first line for that
    // meter. The slots are shared so that the returned function keeps them alive.
    auto runners = std::make_shared<std::vector<ScriptLineFeed::RunLineFunction>>(members_.size());
    return [this, &out, runners](const std::string& line) { return RunLine(out, *runners, line); };
  });
  if (!control) return 2;
  log_ << "ardvane: a fleet of " << started << " meters is running; SIGINT or SIGTERM ends it"
       << std::endl;
  return QCoreApplication::exec();
}

bool FleetProgram::StartMember(int number, Member& member) {
  const std::string prefix = "meter " + std::to_string(number) + " ";
  member.log = std::make_unique<LinePrefixStream>(log_, prefix);
  const std::filesystem::path directory =
      std::filesystem::path(options_.workdir.empty() ? "." : options_.workdir) /
      MeterDirectoryName(number);
  std::error_code error;
  // An existing directory is reused, because create_directory sets no error for it. A restart
  // therefore keeps each meter's settings files.
  std::filesystem::create_directory(directory, error);
  if (error) {
    *member.log << "cannot create its directory " << directory.string() << ": " << error.message()
                << std::endl;
    return false;
  }
  ProgramOptions options = options_;
  options.workdir = directory.string();
  options.fleet = 0;
  // Check guarantees --listen when a fleet is asked for. With port 0 every member keeps 0;
  // otherwise, with base port 5000, meter 3 listens on 5002.
  if (options.listen->port > 0) options.listen->port += number - 1;
  member.runtime =
      std::make_unique<MeterRuntime>(options, LineMessageSink(*member.log), *member.log);
  const std::string drn = DecoderReferenceNumber(number);
  // These apply only to settings files created with the defaults. They enable the comm port and
  // put the decoder reference number both into MeterNumber and into the decoder reference
  // register's Value.
  const FirstStartValues first{
      {{"OPERATIONAL", "CommPortEnabled", "1"}, {"OPERATIONAL", "MeterNumber", drn}},
      {{RegisterInfoOf(kDecoderReferenceNumber11).id, "Value", drn}}};
  if (const int status = member.runtime->Start(services_, first, number); status != 0) {
    *member.log << "did not start (status " << status << ")" << std::endl;
    // A failed member keeps an empty runtime, which RunLine reports as "did not start".
    member.runtime.reset();
    return false;
  }
  return true;
}

ScriptLineFeed::LineRun FleetProgram::RunLine(std::ostream& out,
                                              std::vector<ScriptLineFeed::RunLineFunction>& runners,
                                              const std::string& line) {
  if (line.empty() || line[0] == '#') return {};
  const auto split = SplitMeterLine(line);
  if (!split) {
    return {"a fleet's line starts with 'meter N ', N from 1 to " +
            std::to_string(members_.size())};
  }
  const auto [number, rest] = *split;
  if (number < 1 || number > static_cast<int>(members_.size())) {
    return {"no meter " + std::to_string(number) + " in a fleet of " +
            std::to_string(members_.size())};
  }
  Member& member = members_[static_cast<std::size_t>(number - 1)];
  if (!member.runtime) return {"meter " + std::to_string(number) + " did not start"};
  ScriptLineFeed::RunLineFunction& runner = runners[static_cast<std::size_t>(number - 1)];
  // Made on this client's first line for the meter and reused afterwards, so all of one client's
  // lines for a meter share a runner.
  if (!runner) runner = member.runtime->LineRunner(out);
  return runner(rest);
}

}  // namespace ardvane
