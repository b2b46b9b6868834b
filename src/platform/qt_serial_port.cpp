#include "platform/qt_serial_port.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace ardvane {

namespace {

// How long closing waits for the bytes still queued to go out.
constexpr int kDrainMs = 2000;

bool SystemListsPort(const QString& path) {
  const auto ports = QSerialPortInfo::availablePorts();
  for (const QSerialPortInfo& info : ports) {
    if (info.systemLocation() == path) return true;
  }
  return false;
}

}  // namespace

QtSerialPort::QtSerialPort(PortMap map, BytesFunction on_bytes)
    : map_(std::move(map)), on_bytes_(std::move(on_bytes)) {
  QObject::connect(&port_, &QSerialPort::readyRead, [this] { ReadAvailable(); });
}

bool QtSerialPort::Exists(int number) {
  const QString path = QString::fromStdString(map_.DevicePath(number));
  if (path.isEmpty() || !QFileInfo::exists(path)) return false;
  return map_.IsExplicit(number) || SystemListsPort(path);
}

bool QtSerialPort::Open(int number, int baud) {
  Close();
  const std::string path = map_.DevicePath(number);
  if (path.empty()) {
    last_error_ = "no serial port COM" + std::to_string(number);
    return false;
  }
  port_.setPortName(QString::fromStdString(path));
  port_.setBaudRate(baud);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  if (!port_.open(QIODevice::ReadWrite)) {
    last_error_ = path + ": " + port_.errorString().toStdString();
    return false;
  }
  // A pseudo-terminal has no modem lines and refuses these; the port works without them.
  port_.setDataTerminalReady(true);
  port_.setRequestToSend(true);
  port_.clearError();
  last_error_.clear();
  return true;
}

void QtSerialPort::Close() {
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

}  // namespace ardvane
