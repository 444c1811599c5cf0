#include "foundation/LoginAnswer.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace foundation {

std::uint16_t LoginPacketType(std::int32_t serverType) {
  switch (serverType) {
    case 258: return 0x0102;
    case 263: return 0x0107;
    case 264: return 0x0108;
    case 265: return 0x0109;
    case 266: return 0x010A;
    case 267: return 0x010B;
    default: return 0;
  }
}

int KindOfServerType(std::int32_t serverType) {
  switch (serverType) {
    case 258: return 1;
    case 264: return 2;
    case 267: return 3;
    case 265: return 4;
    case 263: return 5;
    case 266: return 6;
    default: return 0;
  }
}

std::int32_t ServerTypeOfKind(int kind) {
  switch (kind) {
    case 1: return 258;
    case 2: return 264;
    case 3: return 267;
    case 4: return 265;
    case 5: return 263;
    case 6: return 266;
    default: return 0;
  }
}

std::int32_t KindGrantBit(int kind) {
  switch (kind) {
    case 1: return 0x01;
    case 2: return 0x08;
    case 4: return 0x10;
    case 5: return 0x02;
    case 6: return 0x04;
    default: return 0;
  }
}

std::string BuildLoginAnswer(std::int32_t serverType, const LoginAnswer& answer) {
  platform::ByteWriter writer;
  writer.WriteU16LE(LoginPacketType(serverType));
  writer.WriteU8(0);
  writer.WriteU8(static_cast<std::uint8_t>(KindOfServerType(serverType) << 2));
  writer.WriteZeros(16);
  writer.WriteI16LE(answer.serverId);
  writer.WriteU16LE(answer.capability);
  writer.WriteI32LE(answer.loginFlags);
  writer.WriteBytes(answer.serverInfo);
  return writer.ToString();
}

bool ParseLoginAnswer(std::span<const std::byte> bytes, LoginAnswer& out) {
  platform::ByteReader reader(bytes);
  LoginAnswer answer;
  if (!reader.ReadU16LE(answer.packetType)) return false;
  const std::uint16_t type = answer.packetType;
  if (type != 0x0102 && !(type >= 0x0107 && type <= 0x010B)) return false;
  reader.Seek(20);
  reader.ReadI16LE(answer.serverId);
  reader.ReadU16LE(answer.capability);
  reader.ReadI32LE(answer.loginFlags);
  reader.ReadInto(answer.serverInfo);
  if (!reader.Ok()) return false;
  out = answer;
  return true;
}

}  // namespace foundation
