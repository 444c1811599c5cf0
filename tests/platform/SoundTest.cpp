#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SoundTest, WithoutAPlayerNothingSoundsAndNothingFails) {
  const platform::SoundService silent = platform::GetSoundService();
  EXPECT_FALSE(silent.play);
  EXPECT_FALSE(silent.Play("/nowhere/alarm.wav"));
  silent.Stop();
  EXPECT_FALSE(platform::GetSoundService().play);
}

TEST(SoundTest, RecordersNestAndRestoreTheServiceBefore) {
  {
    platform::SoundRecorder outer;
    EXPECT_TRUE(platform::GetSoundService().Play("a.wav"));
    {
      platform::SoundRecorder inner;
      inner.SetAnswer(false);
      EXPECT_FALSE(platform::GetSoundService().Play("b.wav"));
      platform::GetSoundService().Stop();
      EXPECT_EQ(inner.Played(), std::vector<std::string>{"b.wav"});
      EXPECT_EQ(inner.StopCount(), 1);
    }
    // The inner recorder gone, the outer one hears again.
    platform::GetSoundService().Play("c.wav");
    EXPECT_EQ(outer.Played(), (std::vector<std::string>{"a.wav", "c.wav"}));
    EXPECT_EQ(outer.StopCount(), 0);
  }
  // Both gone: silent again.
  EXPECT_FALSE(platform::GetSoundService().play);
  EXPECT_FALSE(platform::GetSoundService().Play("d.wav"));
}

}  // namespace
