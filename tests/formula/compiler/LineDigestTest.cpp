// The values of a table of formulas, bit for bit, as the engine calculated them when each value
// still carried its drawing command inline: keeping the numbers contiguous (and the commands
// beside them) changes no number and no command.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/formula/compiler/CompilerTestSupport.h"
#include "tests/formula/compiler/LineDigests.h"

namespace formulatest {
namespace {

TEST(LineDigests, FormulasCalculateTheValuesTheyAlwaysHad) {
  EnsureCompilerEnvironment();
  struct Case {
    const char* text;
    std::uint64_t digest;
  };
  // The window built-ins, the operators and conditionals that combine them, the standard
  // indicators and drawings with texts.
  const Case cases[] = {
      {"A:MA(CLOSE,5);", 0x047a550c2f8acc16ull},
      {"A:MA(CLOSE,2.5);", 0x5fbd2564892e09cbull},
      {"A:MA(CLOSE,VOL/100-8);", 0xfee7760928f9e263ull},
      {"A:EMA(CLOSE,12);", 0x07a226be95e27f39ull},
      {"A:SMA(CLOSE,6,1);", 0xc23f170062ccceefull},
      {"A:WMA(CLOSE,5);", 0xe55aaa8f8c2e9766ull},
      {"A:DMA(CLOSE,0.3);", 0x50b8c1dacbbcd6c8ull},
      {"A:STD(CLOSE,10);", 0x4b33c44b0010dc41ull},
      {"A:STDP(CLOSE,10);", 0x85947fa2f222a1efull},
      {"A:VAR(CLOSE,10);", 0x537e77fd639fe2feull},
      {"A:AVEDEV(CLOSE,10);", 0x7730a2e1e4c46244ull},
      {"A:HHV(HIGH,9);", 0x877664c5d46e09cbull},
      {"A:LLV(LOW,9);", 0x435b94c5d46e09cbull},
      {"A:HHV(HIGH,VOL/100-8);", 0x8e11f186bdae09cbull},
      {"A:REF(CLOSE,3);", 0x4673a9b6e76e09cbull},
      {"A:SUM(CLOSE,7);", 0xcb8f12c5d46e09cbull},
      {"A:COUNT(CLOSE>OPEN,5);", 0xde9865df11ee09cbull},
      {"A:CROSS(MA(CLOSE,5),MA(CLOSE,10));", 0x1e8bcbf6956e09cbull},
      {"A:IF(CLOSE>OPEN,HIGH,LOW);", 0xe6a72586bdae09cbull},
      {"A:BARSLAST(CLOSE>REF(CLOSE,1));", 0xd6e8c805d1ee09cbull},
      {"A:MAX(CLOSE-OPEN,0)+ABS(HIGH-LOW)*2;", 0x8973e586bdae09cbull},
      {"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;", 0xe4a9d7b82674f1e6ull},
      {"RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;", 0x16c6a2563deab7e3ull},
      {"LC:=REF(CLOSE,1);RSI1:SMA(MAX(CLOSE-LC,0),6,1)/SMA(ABS(CLOSE-LC),6,1)*100;", 0x6c726f09548f7d66ull},
      {"MID:MA(CLOSE,20);UPPER:MID+2*STD(CLOSE,20);LOWER:MID-2*STD(CLOSE,20);", 0x4e62867eaf4a1988ull},
      {"X:DRAWTEXT(CLOSE>OPEN,LOW,'涨');Y:DRAWTEXT(CLOSE<OPEN,HIGH,'跌');", 0x7d73c5176b552112ull},
      // Recursions as the operands of one node run side by side: nested in an argument, nested
      // in a node, over inputs with different gaps, and as the operands of a comparison.
      {"A:EMA(EMA(CLOSE,3),5)-EMA(CLOSE,7);", 0x2afa5b887a00f8cbull},
      {"A:(EMA(CLOSE,3)-EMA(CLOSE,6))/EMA(CLOSE,9);", 0x7c6a7fa833b45c8cull},
      {"A:EMA(REF(CLOSE,3),5)-SMA(REF(VOL,9),6,2);", 0x4bac47731f67bb4cull},
      {"A:SMA(CLOSE,5,2)>EMA(CLOSE,4);", 0xfaf67ec3c26e09cbull},
      // A later statement's recursion over a variable made by such a node runs in the node's loop:
      // with the source's missing bars, over operands with gaps of their own, through each
      // arithmetic operator, with a parameter for its period, after another statement, for a
      // variable that is not drawn, and twice over one variable.
      {"A:EMA(CLOSE,5)-EMA(CLOSE,9);B:EMA(A,4);", 0x5004a3268e78e518ull},
      {"A:EMA(REF(CLOSE,3),5)-SMA(REF(VOL,9),6,2);B:EMA(A,4);", 0xfe5fd1505be046beull},
      {"A:SMA(CLOSE,6,1)+EMA(HIGH,9);B:SMA(A,5,2);", 0xc01b2f5d5c0c9e46ull},
      {"A:EMA(CLOSE,3)/EMA(OPEN-CLOSE,8);B:SMA(A,7,3);", 0x73ac6f599b98a7ecull},
      {"A:EMA(CLOSE,3)*EMA(VOL,5);X:MA(CLOSE,5);B:EMA(A,6);Y:SMA(A,3,1);", 0x50e661cd63361d5dull},
      {"input:N(9,2,200,1);A:EMA(CLOSE,12)-EMA(CLOSE,26);B:EMA(A,N);", 0x59bd8fcdfacf730eull},
      {"A:=EMA(CLOSE,4)-EMA(CLOSE,8);B:EMA(A,3);", 0x2ba1d249a6f71a83ull},
      // And so does one over a variable that is one recursion, over input with gaps of its own.
      {"A:SMA(REF(CLOSE,5),4,1);B:EMA(A,6);", 0x37ad7a36d617fcdfull},
  };
  linedigests::WalkSource source;
  for (const Case& c : cases) {
    EXPECT_EQ(linedigests::DigestOfFormula(c.text, &source), c.digest) << c.text;
  }
}

}  // namespace
}  // namespace formulatest
