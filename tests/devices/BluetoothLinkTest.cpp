// The Bluetooth link over streams it is handed (a socket pair, a pseudo-terminal), and connecting
// on a machine that has no adapter.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/devices/BluetoothLink.h"
#include "platform/devices/PseudoTerminal.h"

namespace {

using devices::BluetoothLink;
using namespace std::chrono_literals;

class BluetoothLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    link.Attach(pair[0]);
    peer = pair[1];
  }
  void TearDown() override {
    if (peer >= 0) close(peer);
  }
  void PeerSends(const std::string& text) {
    ASSERT_EQ(write(peer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  std::string PeerReceives() {
    char buffer[256];
    const ssize_t n = read(peer, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  }

  BluetoothLink link;
  int peer = -1;
};

TEST_F(BluetoothLinkTest, ReadsWhatArrivedWithoutWaiting) {
  EXPECT_TRUE(link.IsConnected());
  std::string out = "kept:";
  EXPECT_EQ(link.Read(out), 0);
  EXPECT_EQ(out, "kept:");
  PeerSends("12.345m\r\n");
  EXPECT_EQ(link.Read(out), 9);
  EXPECT_EQ(out, "kept:12.345m\r\n");

  // A long burst is taken whole.
  const std::string burst(20000, 'd');
  auto sending = std::async(std::launch::async, [&] { PeerSends(burst); });
  std::string all;
  for (int i = 0; i < 200 && all.size() < burst.size(); ++i) {
    if (link.Read(all) == 0) std::this_thread::sleep_for(10ms);
  }
  sending.get();
  EXPECT_EQ(all, burst);
}

TEST_F(BluetoothLinkTest, WritesReachThePeer) {
  EXPECT_TRUE(link.Write("GET/M/WI21\r\n"));
  EXPECT_EQ(PeerReceives(), "GET/M/WI21\r\n");
}

TEST_F(BluetoothLinkTest, FlushDropsWhatWaits) {
  PeerSends("old reading");
  link.Flush();
  std::string out;
  EXPECT_EQ(link.Read(out), 0);
  PeerSends("new");
  EXPECT_EQ(link.Read(out), 3);
  EXPECT_EQ(out, "new");
}

TEST_F(BluetoothLinkTest, PeerLeavingEndsTheLink) {
  PeerSends("last");
  close(peer);
  peer = -1;
  std::string out;
  // What came before the loss is still delivered, then the loss is reported.
  EXPECT_EQ(link.Read(out), 4);
  EXPECT_EQ(out, "last");
  EXPECT_EQ(link.Read(out), -1);
  EXPECT_FALSE(link.IsConnected());
  EXPECT_EQ(link.Read(out), -1);
  EXPECT_FALSE(link.Write("x"));
}

TEST_F(BluetoothLinkTest, WriteToAPeerThatLeftFailsQuietly) {
  close(peer);
  peer = -1;
  EXPECT_FALSE(link.IsConnected());
  EXPECT_FALSE(link.Write("c\r\n"));  // no SIGPIPE
  EXPECT_FALSE(link.IsConnected());
}

TEST(BluetoothLinkOverPseudoTerminal, SpeaksBothWays) {
  devices::PseudoTerminal pty;
  ASSERT_TRUE(pty.Open());
  BluetoothLink link;
  link.Attach(dup(pty.MasterFd()));
  EXPECT_TRUE(link.IsConnected());
  EXPECT_TRUE(link.Write("sm 1\r\n"));
  // The slave side is the meter here: the test reads it through a descriptor of its own.
  const int slave = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(slave, 0);
  // Read once what the link wrote has crossed to the slave side.
  pollfd crossed{slave, POLLIN, 0};
  ASSERT_EQ(poll(&crossed, 1, 20000), 1);
  char buffer[32];
  EXPECT_EQ(read(slave, buffer, sizeof buffer), 6);
  ASSERT_EQ(write(slave, "?\r\n", 3), 3);
  std::string out;
  for (int i = 0; i < 100 && out.size() < 3; ++i) {
    if (link.Read(out) == 0) std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(out, "?\r\n");
  close(slave);
}

TEST(BluetoothLinkConnect, FailsCleanlyWithoutADeviceToReach) {
  BluetoothLink link;
  EXPECT_FALSE(link.IsReady());
  EXPECT_FALSE(link.Connect());
  for (const char* address : {"", "not an address", "00:11:22:33:44", "00:11:22:33:44:55"}) {
    SCOPED_TRACE(address);
    link.SetDevice(address);
    // Bounded: a missing adapter fails at once, a device out of reach within the connect wait.
    auto connecting = std::async(std::launch::async, [&] { return link.Connect(); });
    ASSERT_EQ(connecting.wait_for(40s), std::future_status::ready);
    EXPECT_FALSE(connecting.get());
    EXPECT_FALSE(link.IsConnected());
    std::string out;
    EXPECT_EQ(link.Read(out), -1);
    EXPECT_FALSE(link.Write("x"));
  }
  link.SetDevice("00:11:22:33:44:55", 3);
  EXPECT_TRUE(link.IsReady());
  EXPECT_EQ(link.Address(), "00:11:22:33:44:55");
}

TEST(BluetoothDevices, NoAdapterListsNone) {
  // This only holds on a machine without a Bluetooth adapter; with one, it must still return.
  auto listing = std::async(std::launch::async, [] { return devices::ListBluetoothDevices(); });
  ASSERT_EQ(listing.wait_for(50s), std::future_status::ready);
  for (const auto& device : listing.get()) EXPECT_EQ(device.address.size(), 17u);
}

}  // namespace
