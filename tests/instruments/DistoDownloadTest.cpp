// Downloading and deleting a laser meter's memory: the commands sent per meter type, the
// messages and the buffer filled.

#include <gtest/gtest.h>

#include <map>

#include "ScriptedPrompts.h"
#include "TableDisto.h"
#include "instruments/DeviceConnect.h"
#include "instruments/DistoDownload.h"
#include "model/DistoBuffer.h"

namespace {

// Replaces the pause between device commands, so that the tests run without waiting.
void NoPause(int) {}

class DistoMemory : public ::testing::Test {
 protected:
  // SetDevicePause hands back the function it replaces; TearDown must reinstall that one, or later
  // tests in the same program would run without their pauses.
  void SetUp() override { m_previous = SetDevicePause(&NoPause); }
  void TearDown() override { SetDevicePause(m_previous); }

  void Download() {
    DownloadDistoMemory(disto, buffer, [this](const std::string& s) { status.push_back(s); });
  }
  void Delete() {
    DeleteDistoMemory(disto, [this](const std::string& s) { status.push_back(s); });
  }

  TableDisto disto;
  CDistoBufferArray buffer;
  std::vector<std::string> status;
  ScriptedPrompts prompts;

 private:
  DevicePauseFunction m_previous = nullptr;
};

// Two lines, 1000 mm and 2500 mm; code 1 on the second makes its label "R", and the question mark
// ends the data.
const std::string kTwoReadings = "31..00+00001000 \r31..00+00002500 73....+00000001 \r?";

}  // namespace

TEST_F(DistoMemory, ProFourDownloadsByCommandsAndFillsTheBuffer) {
  disto.m_nDistoType = 1;
  disto.answers["GETALLDATA\r"] = kTwoReadings;
  // An old reading and a moved cursor are planted to show that a download replaces the contents
  // and sets the cursor back to 0.
  buffer.AddReading(9.0, "old");
  buffer.m_nCursor = 1;
  Download();
  const std::vector<std::string> expected = {
      "Send:a\r",         "Cmd:A\r",         "Cmd:CDISP\r", "Cmd:DISPL 0 50 KOV DOWNLOADING\r",
      "Cmd:GETALLDATA\r", "Cmd:BEEP 100\r-", "Cmd:B\r"};
  EXPECT_EQ(disto.sent, expected);
  ASSERT_EQ(buffer.GetSize(), 2);
  EXPECT_DOUBLE_EQ(buffer[0]->m_dValue, 1.0);
  EXPECT_EQ(buffer[0]->m_strLabel, "");
  EXPECT_DOUBLE_EQ(buffer[1]->m_dValue, 2.5);
  EXPECT_EQ(buffer[1]->m_strLabel, "R");
  EXPECT_EQ(buffer.m_nCursor, 0);
  EXPECT_EQ(status, std::vector<std::string>{"Download Complete!"});
}

TEST_F(DistoMemory, AnEmptyProFourSaysSoAndLeavesTheBufferEmpty) {
  disto.m_nDistoType = 1;
  // This error reply means an empty memory: the user is told so, the closing B command is still
  // sent, and the old reading is gone.
  disto.answers["GETALLDATA\r"] = "@E504\r\n";
  buffer.AddReading(9.0, "old");
  prompts.Expect("Disto already empty!");
  Download();
  EXPECT_EQ(disto.sent.back(), "Cmd:B\r");
  EXPECT_EQ(buffer.GetSize(), 0);
  EXPECT_TRUE(status.empty());
}

TEST_F(DistoMemory, PassiveAndHiltiMetersAndTheOthers) {
  {
    SCOPED_TRACE("type 0 waits for the meter to send");
    disto.m_nDistoType = 0;
    disto.answers[""] = kTwoReadings;
    Download();
    EXPECT_EQ(disto.sent, std::vector<std::string>{"Send:"});
    EXPECT_EQ(status, (std::vector<std::string>{"Waiting for disto....", "Download Complete!"}));
    EXPECT_EQ(buffer.GetSize(), 2);
  }
  {
    SCOPED_TRACE("type 5 in tenths of millimetres");
    // A new meter drops the earlier answers and the record of what was sent; buffer and status
    // carry over from block to block.
    disto = TableDisto();
    disto.m_nDistoType = 5;
    disto.answers["N91N\r"] = "31..00+00012345\r?";
    Download();
    ASSERT_EQ(buffer.GetSize(), 1);
    // For type 5 the digits count tenths of a millimetre: 12345 / 10000 = 1.2345 m.
    EXPECT_DOUBLE_EQ(buffer[0]->m_dValue, 1.2345);
  }
  {
    SCOPED_TRACE("type 5 refusing stops silently");
    // The buffer still holds the reading of the block above, so a size of 0 proves that a refused
    // download empties it too.
    disto.answers["N91N\r"] = "?12";
    Download();
    EXPECT_EQ(buffer.GetSize(), 0);
  }
  {
    SCOPED_TRACE("self-sending meters have no memory to download");
    disto = TableDisto();
    disto.m_nDistoType = 3;
    prompts.Expect("Disto error: ");
    Download();
    EXPECT_TRUE(disto.sent.empty());
  }
  {
    SCOPED_TRACE("a short answer is an error");
    disto.m_nDistoType = 0;
    // The reply is quoted after "Disto error: " as it came, which is why type 3, where nothing was
    // sent, shows nothing after the colon.
    disto.answers[""] = "##!!ErRoR";
    prompts.Expect("Disto error: ##!!ErRoR");
    Download();
    EXPECT_EQ(buffer.GetSize(), 0);
  }
}

TEST_F(DistoMemory, DeletingByType) {
  disto.m_nDistoType = 0;
  prompts.Expect("Not Possible with this disto you must clear the memory on the disto");
  Delete();
  EXPECT_TRUE(disto.sent.empty());
  EXPECT_TRUE(status.empty());

  disto.m_nDistoType = 1;
  Delete();
  // Unlike the download, the opening "a" goes out as a command with a reply, not as a plain send.
  const std::vector<std::string> expected = {
      "Cmd:a\r",          "Cmd:A\r",         "Cmd:CDISP\r", "Cmd:DISPM 0 50 KOV DELETING MEMORY\r",
      "Cmd:DELALLDATA\r", "Cmd:BEEP 100\r-", "Cmd:B\r"};
  EXPECT_EQ(disto.sent, expected);

  // The sent list accumulates and is cleared between types; status is left to grow, so the last
  // check counts one completion each for types 1, 5 and 4.
  disto.sent.clear();
  disto.m_nDistoType = 5;
  Delete();
  EXPECT_EQ(disto.sent, std::vector<std::string>{"Cmd:N92N\r"});

  disto.sent.clear();
  disto.m_nDistoType = 4;
  Delete();
  EXPECT_TRUE(disto.sent.empty());
  EXPECT_EQ(status, (std::vector<std::string>{"Delete Complete!", "Delete Complete!", "Delete Complete!"}));
}
