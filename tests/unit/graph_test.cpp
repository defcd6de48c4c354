// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/units/graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/machine/machine.h"
#include "test_machine.h"

namespace {

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Integer d = Detect, m = 0;
    INITGRAPH(d, m, "");
  }
  static int px(int x, int y) { return platform::machine().screen.at(x, y); }
  static int count(int color) {
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) n += px(x, y) == color;
    return n;
  }
  testing_support::TestMachine machine_;
};

TEST_F(GraphTest, InitGraphGivesTheVgaScreen) {
  EXPECT_EQ(GETMAXX(), 639);
  EXPECT_EQ(GETMAXY(), 479);
  EXPECT_EQ(GETMAXCOLOR(), 15);
}

TEST_F(GraphTest, BarIncludesItsCornersAndIsClipped) {
  SETFILLSTYLE(SolidFill, Yellow);
  BAR(10, 20, 12, 21);
  EXPECT_EQ(count(Yellow), 3 * 2);
  EXPECT_EQ(px(10, 20), Yellow);
  EXPECT_EQ(px(12, 21), Yellow);
  EXPECT_EQ(px(13, 21), Black);
  CLEARDEVICE();
  BAR(630, 470, 700, 500);  // passes the corner of the screen
  EXPECT_EQ(count(Yellow), 10 * 10);
  CLEARDEVICE();
  BAR(0, 95, GETMAXX(), GETMAXY() / 2 - 10);
  EXPECT_EQ(count(Yellow), 640 * (229 - 95 + 1));
}

TEST_F(GraphTest, LinesAreOneOrThreePixelsThick) {
  SETCOLOR(White);
  LINE(5, 5, 15, 5);
  EXPECT_EQ(count(White), 11);
  LINE(3, 3, 3, 3);
  EXPECT_EQ(count(White), 12);
  CLEARDEVICE();
  SETLINESTYLE(SolidLn, 0, ThickWidth);
  LINE(100, 50, 120, 50);
  EXPECT_EQ(count(White), 21 * 3);
  EXPECT_EQ(px(110, 49), White);
  EXPECT_EQ(px(110, 51), White);
  CLEARDEVICE();
  LINE(200, 10, 200, 30);  // steep: thickened across x
  EXPECT_EQ(px(199, 20), White);
  EXPECT_EQ(px(201, 20), White);
  EXPECT_EQ(px(200, 9), Black);
  CLEARDEVICE();
  SETLINESTYLE(SolidLn, 0, NormWidth);
  RECTANGLE(10, 10, 20, 15);
  EXPECT_EQ(count(White), 2 * 11 + 2 * 4);
  EXPECT_EQ(px(15, 12), Black);
}

TEST_F(GraphTest, ImageSizeFollowsTheRecordLayout) {
  struct Case {
    int x1, y1, x2, y2;
    Word size;
  } cases[] = {
      {1, 1, 64, 64, 2054},      // a tile
      {66, 66, 129, 129, 2054},  // any position
      {0, 0, 0, 0, 10},          // one pixel: one byte in each plane
      {0, 0, 7, 0, 10},         {0, 0, 8, 0, 14},
      {0, 0, 398, 100, 20206},  // the largest picture the program loads
  };
  for (const Case& c : cases) EXPECT_EQ(IMAGESIZE(c.x1, c.y1, c.x2, c.y2), c.size) << c.x2;
}

TEST_F(GraphTest, ImageRecordPlanesAndBitOrder) {
  // One row of 9 pixels: colour 1 at the far left, 8 (plane 3) at x = 8.
  PUTPIXEL(0, 0, Blue);
  PUTPIXEL(8, 0, DarkGray);
  PUTPIXEL(3, 0, White);
  std::vector<Byte> rec(IMAGESIZE(0, 0, 8, 0));
  GETIMAGE(0, 0, 8, 0, rec.data());
  std::vector<Byte> want = {8,    0,    0, 0, 0x90, 0x00,  // plane 0: x=0 and x=3
                            0x10, 0x00,                    // plane 1: x=3
                            0x10, 0x00,                    // plane 2: x=3
                            0x10, 0x80,                    // plane 3: x=3 and x=8
                            0,    0};
  EXPECT_EQ(rec, want);
}

TEST_F(GraphTest, GetAndPutImageRoundTripAtAnOddWidth) {
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) PUTPIXEL(7 + x, 3 + y, static_cast<Word>((x * 3 + y) & 15));
  std::vector<Byte> rec(IMAGESIZE(7, 3, 19, 7));
  GETIMAGE(7, 3, 19, 7, rec.data());
  PUTIMAGE(301, 201, rec.data(), CopyPut);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) EXPECT_EQ(px(301 + x, 201 + y), px(7 + x, 3 + y));
  EXPECT_EQ(px(314, 201), Black);
}

TEST_F(GraphTest, PutImageEdgeRules) {
  SETFILLSTYLE(SolidFill, White);
  BAR(0, 0, 9, 9);
  std::vector<Byte> rec(IMAGESIZE(0, 0, 9, 9));
  GETIMAGE(0, 0, 9, 9, rec.data());
  CLEARDEVICE();
  PUTIMAGE(-1, 5, rec.data(), CopyPut);
  PUTIMAGE(5, -1, rec.data(), CopyPut);
  PUTIMAGE(631, 5, rec.data(), CopyPut);  // would end at x = 640
  EXPECT_EQ(count(White), 0);
  PUTIMAGE(630, 5, rec.data(), CopyPut);  // ends at the last column
  EXPECT_EQ(count(White), 100);
  CLEARDEVICE();
  PUTIMAGE(0, 475, rec.data(), CopyPut);  // cut at the bottom
  EXPECT_EQ(count(White), 10 * 5);
  PUTIMAGE(0, 479, rec.data(), XORPut);
  EXPECT_EQ(px(0, 479), Black);
}

TEST_F(GraphTest, DamagedRecordInAPictureBufferIsCutToWhatItHolds) {
  // The header claims 8 x 300 pixels; the buffer holds 4 rows of them.
  Byte buffer[4 + 4 * 4 + 2] = {7, 0, 0x2B, 0x01};
  for (int i = 4; i < 20; ++i) buffer[i] = 0xFF;
  PUTIMAGE(0, 0, buffer, CopyPut);
  EXPECT_EQ(count(White), 8 * 4);
  Byte small[4 + 4 * 2 + 2] = {};
  SETFILLSTYLE(SolidFill, White);
  BAR(0, 0, 639, 479);
  GETIMAGE(0, 0, 7, 99, small);            // 100 rows asked, room for 2
  EXPECT_EQ(small[2] | small[3] << 8, 1);  // the record says what it holds
  EXPECT_EQ(small[4], 0xFF);
}

TEST_F(GraphTest, TextIsScaledBitmapFromTheTopLeft) {
  SETCOLOR(LightGreen);
  SETTEXTSTYLE(DefaultFont, HorizDir, 1);
  OUTTEXTXY(100, 100, "I");
  int small = count(LightGreen);
  EXPECT_GT(small, 0);
  CLEARDEVICE();
  SETTEXTSTYLE(DefaultFont, HorizDir, 3);
  OUTTEXTXY(100, 100, "I");
  EXPECT_EQ(count(LightGreen), small * 9);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (px(x, y) == LightGreen) {
        EXPECT_GE(x, 100);
        EXPECT_LT(x, 124);
        EXPECT_GE(y, 100);
        EXPECT_LT(y, 124);
      }
  EXPECT_EQ(TEXTWIDTH("Esc-abc"), 7 * 24);
}

TEST_F(GraphTest, HebrewLettersHaveGlyphs) {
  SETCOLOR(White);
  SETTEXTSTYLE(DefaultFont, HorizDir, 1);
  for (int c = 0x80; c <= 0x9A; ++c) {
    CLEARDEVICE();
    char s[2] = {static_cast<char>(c), 0};
    OUTTEXTXY(0, 0, s);
    EXPECT_GT(count(White), 4) << std::hex << c;
  }
}

// The stroked font scales from its own size 4: the ink of a text lies within
// TEXTWIDTH, its capitals and digits from the top down to TEXTHEIGHT.
TEST_F(GraphTest, TriplexTextFitsItsMeasuresAtEverySize) {
  SETCOLOR(Yellow);
  const char* text = "3+4=7";
  int width4 = 0, height4 = 0;
  for (Word size : {4, 8, 6}) {
    SCOPED_TRACE(size);
    CLEARDEVICE();
    SETTEXTSTYLE(TriplexFont, HorizDir, size);
    const int w = TEXTWIDTH(text), h = TEXTHEIGHT(text);
    if (size == 4) {
      width4 = w;
      height4 = h;
    }
    // n / 4 of the own size, to the nearest pixel.
    EXPECT_LE(std::abs(w * 4 - width4 * size), 2);
    EXPECT_LE(std::abs(h * 4 - height4 * size), 2);
    OUTTEXTXY(100, 100, text);
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (px(x, y) == Yellow) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    EXPECT_EQ(top, 100);
    EXPECT_EQ(bottom, 100 + h);
    EXPECT_GT(left, 100);
    EXPECT_LT(right, 100 + w);
    // Each character is drawn: the text is not a blank run of advances.
    EXPECT_GT(right - left, w * 3 / 4);
  }
  // Texts lay out by their characters' widths.
  SETTEXTSTYLE(TriplexFont, HorizDir, 4);
  EXPECT_EQ(TEXTWIDTH("3+4"), TEXTWIDTH("3") + TEXTWIDTH("+") + TEXTWIDTH("4"));
  EXPECT_EQ(TEXTWIDTH("11"), 2 * TEXTWIDTH("1"));
  EXPECT_LT(TEXTWIDTH("i"), TEXTWIDTH("W"));
  SETTEXTSTYLE(DefaultFont, HorizDir, 4);
  EXPECT_EQ(TEXTWIDTH("3+4"), 3 * 32);
}

}  // namespace
