/*
 * Finds Bluetooth devices by inquiry and runs one byte stream to a chosen device over a
 * non-blocking descriptor. SetDevice stores the address and channel, Connect turns them into an
 * open socket in m_fd, and the reading, writing and state methods all work on that descriptor.
 * Attach puts an outside stream in the same place. The public methods take m_lock, which is not
 * recursive, so the methods ending in Locked expect it to be held already. When reading or writing
 * finds the stream lost, it is closed and m_fd goes back to -1.
 */
#include "platform/devices/BluetoothLink.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/hci.h>
#include <bluetooth/hci_lib.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace devices {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kConnectWaitMs = 10000;
constexpr int kWriteWaitMs = 5000;
constexpr int kNameWaitMs = 5000;
// Inquiry length in units of 1.28 s: about five seconds.
constexpr int kInquiryUnits = 4;
constexpr int kMaxResponses = 255;

// Zero or negative once the deadline has passed; a last fraction of a millisecond counts as
// nothing left.
long long MsLeft(Clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

// An empty address fails here, which is how IsReady and Connect notice that no device was chosen.
bool ParseAddress(const std::string& text, bdaddr_t& address) {
  if (bachk(text.c_str()) < 0) return false;
  return str2ba(text.c_str(), &address) == 0;
}

// The RFCOMM channel of the device's serial-port profile, 0 when the device does not say.
int SerialProfileChannel(const bdaddr_t& target) {
  // The zero address leaves the choice of the local adapter to the Bluetooth stack.
  bdaddr_t any{};
  sdp_session_t* session = sdp_connect(&any, &target, SDP_RETRY_IF_BUSY);
  if (!session) return 0;
  uuid_t serviceClass;
  sdp_uuid16_create(&serviceClass, SERIAL_PORT_SVCLASS_ID);
  sdp_list_t* search = sdp_list_append(nullptr, &serviceClass);
  // The range packs the first attribute id in the upper 16 bits and the last in the lower: 0x0000
  // to 0xffff asks for all of them.
  uint32_t range = 0x0000ffff;
  sdp_list_t* attributes = sdp_list_append(nullptr, &range);
  sdp_list_t* records = nullptr;
  int channel = 0;
  if (search && attributes &&
      sdp_service_search_attr_req(session, search, SDP_ATTR_REQ_RANGE, attributes, &records) == 0) {
    for (sdp_list_t* item = records; item; item = item->next) {
      sdp_record_t* record = static_cast<sdp_record_t*>(item->data);
      sdp_list_t* protocols = nullptr;
      // The first record that names a port wins. Later records are still visited, because each has
      // to be freed.
      if (channel <= 0 && sdp_get_access_protos(record, &protocols) == 0) {
        channel = sdp_get_proto_port(protocols, RFCOMM_UUID);
        // The protocols form a list of lists, so the inner lists are freed before the outer one.
        for (sdp_list_t* p = protocols; p; p = p->next) sdp_list_free(static_cast<sdp_list_t*>(p->data), nullptr);
        sdp_list_free(protocols, nullptr);
      }
      sdp_record_free(record);
    }
  }
  sdp_list_free(records, nullptr);
  // Both lists point at local variables, so only their nodes are freed.
  sdp_list_free(search, nullptr);
  sdp_list_free(attributes, nullptr);
  sdp_close(session);
  // RFCOMM channels run from 1 to 30; anything else counts as no answer.
  return channel > 0 && channel <= 30 ? channel : 0;
}

}  // namespace

std::vector<BluetoothDevice> ListBluetoothDevices() {
  std::vector<BluetoothDevice> devices;
  const int adapter = hci_get_route(nullptr);
  if (adapter < 0) return devices;
  const int socket = hci_open_dev(adapter);
  if (socket < 0) return devices;
  inquiry_info* found = nullptr;
  // Flushing the cache leaves out devices remembered from an earlier inquiry. A failure gives a
  // negative count, and the loop below does not run.
  const int count = hci_inquiry(adapter, kInquiryUnits, kMaxResponses, nullptr, &found, IREQ_CACHE_FLUSH);
  for (int i = 0; i < count && found; ++i) {
    char address[19] = {};
    ba2str(&found[i].bdaddr, address);
    char name[249] = {};
    BluetoothDevice device;
    device.address = address;
    // One byte is held back so that the name stays zero-terminated. A device that does not tell
    // its name in time is still listed, with an empty name.
    if (hci_read_remote_name(socket, &found[i].bdaddr, sizeof name - 1, name, kNameWaitMs) == 0) device.name = name;
    devices.push_back(device);
  }
  // Given a null pointer, hci_inquiry allocates the result array itself, and the caller must free
  // it.
  free(found);
  close(socket);
  return devices;
}

BluetoothLink::~BluetoothLink() {
  Disconnect();
}

// Takes effect at the next Connect; a link already open is left alone. A channel outside 0 to 30
// is stored as 0.
void BluetoothLink::SetDevice(const std::string& address, int channel) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_address = address;
  m_channel = channel >= 0 && channel <= 30 ? channel : 0;
}

std::string BluetoothLink::Address() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_address;
}

bool BluetoothLink::IsReady() const {
  std::lock_guard<std::mutex> guard(m_lock);
  bdaddr_t address;
  return ParseAddress(m_address, address);
}

// Drops the present link first, so a failed attempt leaves the object disconnected. The lock is
// held throughout, and other calls on the link wait until the attempt ends.
bool BluetoothLink::Connect() {
  std::lock_guard<std::mutex> guard(m_lock);
  DisconnectLocked();
  bdaddr_t target;
  if (!ParseAddress(m_address, target)) return false;
  // Without an adapter there is nothing to ask or to connect through.
  if (hci_get_route(nullptr) < 0) return false;

  // With 0 stored, a device that reports channel 3 is called on 3, and one that reports nothing on
  // 1.
  int channel = m_channel;
  if (channel == 0) channel = SerialProfileChannel(target);
  if (channel == 0) channel = 1;

  // Non-blocking mode lets the wait below be limited, and ReadLocked later depends on it to return
  // when nothing is waiting.
  const int fd = socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, BTPROTO_RFCOMM);
  if (fd < 0) return false;
  sockaddr_rc address{};
  address.rc_family = AF_BLUETOOTH;
  address.rc_bdaddr = target;
  address.rc_channel = static_cast<uint8_t>(channel);
  int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (result != 0 && (errno == EINPROGRESS || errno == EAGAIN || errno == EINTR)) {
    // Paging a device that is off or out of reach can take long; the user waits only so much.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kConnectWaitMs);
    for (;;) {
      const long long left = MsLeft(deadline);
      if (left <= 0) break;
      pollfd p{fd, POLLOUT, 0};
      const int ready = poll(&p, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready > 0) {
        // A failed attempt also ends the wait for writing, so the socket's own error value decides
        // the outcome.
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) result = 0;
      }
      break;
    }
  }
  if (result != 0) {
    close(fd);
    return false;
  }
  m_fd = fd;
  return true;
}

void BluetoothLink::Disconnect() {
  std::lock_guard<std::mutex> guard(m_lock);
  DisconnectLocked();
}

void BluetoothLink::DisconnectLocked() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

bool BluetoothLink::IsConnected() const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_fd < 0) return false;
  // A peer that went away shows as a hang-up; what it sent before still counts until read.
  pollfd p{m_fd, POLLIN | POLLRDHUP, 0};
  if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL))) return true;
  // The end of a stream also polls as readable: only bytes still waiting keep the link alive.
  char byte;
  // Peeking leaves the byte in place for the next Read.
  const ssize_t n = recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n > 0) return true;
  // An attached stream that is no socket cannot be peeked at, so the poll flags decide instead.
  if (n < 0 && errno == ENOTSOCK) return (p.revents & POLLIN) && !(p.revents & (POLLERR | POLLNVAL));
  return false;
}

// Reads into a string that is thrown away; a loss noticed on the way closes the link.
void BluetoothLink::Flush() {
  std::lock_guard<std::mutex> guard(m_lock);
  std::string dropped;
  if (ReadLocked(dropped) < 0) DisconnectLocked();
}

long BluetoothLink::Read(std::string& out) {
  std::lock_guard<std::mutex> guard(m_lock);
  const long n = ReadLocked(out);
  if (n < 0) DisconnectLocked();
  return n;
}

// The caller holds the lock. Reading goes on until the descriptor reports that it would block, so
// the descriptor must be non-blocking. Bytes are added after what out already holds.
long BluetoothLink::ReadLocked(std::string& out) {
  if (m_fd < 0) return -1;
  long total = 0;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(m_fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
      total += static_cast<long>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return total;
    // End of stream or a failed link: hand over what came first, report the loss next time.
    return total > 0 ? total : -1;
  }
}

// The five seconds cover the whole text, not each piece. When they run out the result is false,
// part of the text may have been sent, and the link stays open.
bool BluetoothLink::Write(const std::string& text) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_fd < 0) return false;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWriteWaitMs);
  size_t done = 0;
  while (done < text.size()) {
    // A socket whose peer left must fail the write, not raise SIGPIPE; other streams (a
    // pseudo-terminal) are written plainly.
    ssize_t n = send(m_fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK) n = write(m_fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      DisconnectLocked();
      return false;
    }
    const long long left = MsLeft(deadline);
    if (left <= 0) return false;
    pollfd p{m_fd, POLLOUT, 0};
    if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
  }
  return true;
}

// Any earlier stream is closed first; a negative descriptor just leaves the link disconnected.
void BluetoothLink::Attach(int fd) {
  std::lock_guard<std::mutex> guard(m_lock);
  DisconnectLocked();
  if (fd < 0) return;
  // The existing status flags are kept and non-blocking mode is added, since ReadLocked would
  // otherwise wait for more bytes.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  m_fd = fd;
}

}  // namespace devices
