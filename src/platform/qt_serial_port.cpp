#include "platform/qt_serial_port.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPortInfo>

#include "core/at_scope_end.h"

namespace ardvane {

namespace {

// How long closing waits for the bytes still queued to go out.
constexpr int kDrainMs = 2000;

// How often a device that hung up is looked for.
constexpr int kReopenMs = 1000;

bool SystemListsPort(const QString& path) {
  const auto ports = QSerialPortInfo::availablePorts();
  for (const QSerialPortInfo& info : ports) {
    if (info.systemLocation() == path) return true;
  }
  return false;
}

}  // namespace

QtSerialPort::QtSerialPort(PortMap map, BytesFunction on_bytes, LineFunction on_line)
    : map_(std::move(map)), on_bytes_(std::move(on_bytes)), on_line_(std::move(on_line)) {
  QObject::connect(&port_, &QSerialPort::readyRead, [this] { ReadAvailable(); });
  QObject::connect(&port_, &QSerialPort::errorOccurred,
                   [this](QSerialPort::SerialPortError error) { Failed(error); });
  reopen_timer_.setInterval(kReopenMs);
  QObject::connect(&reopen_timer_, &QTimer::timeout, [this] { Reopen(); });
}

bool QtSerialPort::Exists(int number) {
  const QString path = QString::fromStdString(map_.DevicePath(number));
  if (path.isEmpty() || !QFileInfo::exists(path)) return false;
  return map_.IsExplicit(number) || SystemListsPort(path);
}

bool QtSerialPort::Open(int number, int baud) {
  Close();
  path_ = map_.DevicePath(number);
  baud_ = baud;
  if (path_.empty()) {
    last_error_ = "no serial port COM" + std::to_string(number);
    return false;
  }
  return OpenDevice();
}

void QtSerialPort::Close() {
  reopen_timer_.stop();
  if (!port_.isOpen()) return;
  // An acknowledgement queued just before the program ends still reaches the line. Bytes
  // that arrive meanwhile are dropped with the port.
  closing_ = true;
  const QDeadlineTimer deadline(kDrainMs);
  while (port_.bytesToWrite() > 0 && !deadline.hasExpired()) {
    if (!port_.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) break;
  }
  port_.close();
  closing_ = false;
}

bool QtSerialPort::OpenDevice() {
  port_.setPortName(QString::fromStdString(path_));
  port_.setBaudRate(baud_);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  opening_ = true;
  AtScopeEnd opened([this] { opening_ = false; });
  if (!port_.open(QIODevice::ReadWrite)) {
    last_error_ = path_ + ": " + port_.errorString().toStdString();
    return false;
  }
  // A pseudo-terminal has no modem lines and refuses these; the port works without them.
  port_.setDataTerminalReady(true);
  port_.setRequestToSend(true);
  port_.clearError();
  last_error_.clear();
  return true;
}

void QtSerialPort::PutByte(std::uint8_t byte) {
  if (!port_.isOpen()) return;
  const char c = static_cast<char>(byte);
  port_.write(&c, 1);
}

void QtSerialPort::DiscardInput() {
  if (!port_.isOpen()) return;
  port_.clear(QSerialPort::Input);
  port_.readAll();
}

void QtSerialPort::ReadAvailable() {
  const QByteArray bytes = port_.readAll();
  if (bytes.isEmpty() || !on_bytes_ || closing_) return;
  on_bytes_(std::string_view(bytes.constData(), bytes.size()));
}

void QtSerialPort::Failed(QSerialPort::SerialPortError error) {
  const bool lost = error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                    error == QSerialPort::WriteError;
  if (!lost || opening_ || closing_ || hang_up_queued_ || !port_.isOpen()) return;
  hang_up_queued_ = true;
  QTimer::singleShot(0, &reopen_timer_, [this] { HungUp(); });
}

void QtSerialPort::HungUp() {
  hang_up_queued_ = false;
  if (!port_.isOpen()) return;
  // Nobody is at the other end to take what is still queued.
  port_.close();
  reopen_timer_.start();
  if (on_line_) on_line_({LineChange::Kind::kHungUp, path_, ""});
}

void QtSerialPort::Reopen() {
  if (!OpenDevice()) return;
  reopen_timer_.stop();
  if (on_line_) on_line_({LineChange::Kind::kReopened, path_, ""});
}

}  // namespace ardvane
