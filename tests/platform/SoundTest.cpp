#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SoundTest, WithoutAPlayerNothingSoundsAndNothingFails) {
  platform::SoundService& silent = platform::GetSoundService();
  EXPECT_FALSE(silent.Play("/nowhere/alarm.wav"));
  silent.Stop();
  EXPECT_EQ(&platform::GetSoundService(), &silent);
}

TEST(SoundTest, RecordersNestAndRestoreTheServiceBefore) {
  platform::SoundService& silent = platform::GetSoundService();
  {
    platform::SoundRecorder outer;
    EXPECT_EQ(&platform::GetSoundService(), &outer);
    EXPECT_TRUE(platform::GetSoundService().Play("a.wav"));
    {
      platform::SoundRecorder inner;
      inner.SetAnswer(false);
      EXPECT_FALSE(platform::GetSoundService().Play("b.wav"));
      platform::GetSoundService().Stop();
      EXPECT_EQ(inner.Played(), std::vector<std::string>{"b.wav"});
      EXPECT_EQ(inner.StopCount(), 1);
    }
    EXPECT_EQ(&platform::GetSoundService(), &outer);
    platform::GetSoundService().Play("c.wav");
    EXPECT_EQ(outer.Played(), (std::vector<std::string>{"a.wav", "c.wav"}));
    EXPECT_EQ(outer.StopCount(), 0);
  }
  EXPECT_EQ(&platform::GetSoundService(), &silent);
}

}  // namespace
