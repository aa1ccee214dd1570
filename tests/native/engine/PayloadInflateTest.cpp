/*
 * Checks InflatePayload and PayloadSum against payloads packed the way the build packs them: a
 * zlib stream at level 9, padded with filler to whole blocks of 1024 bytes. A recording target
 * stands in for the written file. It keeps every progress position, when Create came, each write
 * size and the bytes, and it can raise on create or at a chosen output size. The tests cover the
 * progress sequence of the copying and writing phases, the size of each write, refusal of damaged
 * or mismatched tables, the checksum, and how create and write failures end the run.
 */
#include "engine/PayloadInflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A payload packed as the build packs one: zlib level 9, blocks of 1024, here with filler
// that is not zero, since the filler has no meaning.
struct PackedPayload {
  // Table holds the stream followed by filler up to a whole number of blocks; C is the stream
  // length and U the program length.
  std::vector<std::uint8_t> Table;
  long long C = 0;
  long long U = 0;
  // N is the table's block count, taken by whole division of its size.
  TPayload Payload() const {
    return {Table.data(), static_cast<long long>(Table.size() / kPayloadBlockSize), C, U};
  }
};

PackedPayload Pack(const std::string& program) {
  // compressBound gives room for the worst case; compress2 then sets length to the stream's true
  // size.
  uLongf length = compressBound(static_cast<uLong>(program.size()));
  std::vector<std::uint8_t> stream(length);
  EXPECT_EQ(compress2(stream.data(), &length, reinterpret_cast<const Bytef*>(program.data()),
                      static_cast<uLong>(program.size()), 9),
            Z_OK);
  PackedPayload packed;
  packed.C = static_cast<long long>(length);
  packed.U = static_cast<long long>(program.size());
  packed.Table.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length));
  // Rounds up to whole blocks with 0xA5 filler; a 1500-byte stream gives (1500 + 1023) / 1024 *
  // 1024 = 2048 bytes.
  packed.Table.resize((length + kPayloadBlockSize - 1) / kPayloadBlockSize * kPayloadBlockSize, 0xA5);
  return packed;
}

// Text that compresses well mixed with noise that does not, like a program file.
std::string Program(std::size_t size, unsigned seed = 7) {
  // The fixed seed makes every run build the same bytes.
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  // Alternates 4096-byte runs. Bytes 0 to 4095 repeat the eight-character pattern, bytes 4096 to
  // 8191 are noise, and so on.
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = (i / 4096) % 2 ? static_cast<char>(generator()) : static_cast<char>("PELMORA "[i % 8]);
  return bytes;
}

class RecordingTarget : public TPayloadTarget {
 public:
  void Progress(long long position) override { Positions.push_back(position); }
  void Create() override {
    // Records how many progress calls came before Create; SIZE_MAX means Create never ran.
    CreatedAfter = Positions.size();
    if (FailCreate) throw EFCreateError("X:\\Pelmora.Exe", "Sharing violation.");
  }
  void Write(const std::uint8_t* data, std::size_t size) override {
    ASSERT_LE(size, kPayloadWriteSize);
    ASSERT_GT(size, 0u);
    Writes.push_back(size);
    Output.append(reinterpret_cast<const char*>(data), size);
    // Raises after appending, so the failing piece counts in Output.
    if (FailWriteAt && Output.size() >= FailWriteAt) throw EInOutError(112);
  }
  std::vector<long long> Positions;
  std::size_t CreatedAfter = SIZE_MAX;
  std::string Output;
  std::vector<std::size_t> Writes;
  bool FailCreate = false;
  std::size_t FailWriteAt = 0;
};

TEST(PayloadInflateTest, InflatesToTheProgramWithAStepPerBlockAndPerRequest) {
  // The sizes straddle the bounds of a block and of a write piece: 1023 and 1024, one whole piece
  // and one byte more.
  for (const std::size_t size : {std::size_t{1}, std::size_t{1023}, std::size_t{1024}, std::size_t{3 * 1024},
                                 std::size_t{5000}, kPayloadWriteSize, kPayloadWriteSize + 1,
                                 std::size_t{300 * 1024 + 512}}) {
    SCOPED_TRACE("program of " + std::to_string(size) + " bytes");
    const std::string program = Program(size);
    const PackedPayload packed = Pack(program);
    const TPayload payload = packed.Payload();
    // The stream must begin with the zlib header that level 9 writes.
    ASSERT_EQ(packed.Table[0], 0x78);
    ASSERT_EQ(packed.Table[1], 0xDA);
    // The filler is less than one block, so N is the fewest blocks that hold C.
    ASSERT_GT(payload.C, payload.N * 1024 - 1024);
    ASSERT_LE(payload.C, payload.N * 1024);

    RecordingTarget target;
    InflatePayload(payload, target);
    EXPECT_EQ(target.Output, program);

    // Copying: 1024, 2048, ... N x 1024; the file is created right after.
    ASSERT_EQ(target.CreatedAfter, static_cast<std::size_t>(payload.N));
    for (long long k = 1; k <= payload.N; ++k) EXPECT_EQ(target.Positions[k - 1], k * 1024);
    // Writing: C + 1024, C + 2048, ... up to C + U; a program of whole blocks ends with a
    // request for nothing that reports C + U once more.
    const long long requests = payload.U / 1024 + 1;
    ASSERT_EQ(target.Positions.size(), static_cast<std::size_t>(payload.N + requests));
    for (long long r = 1; r <= requests; ++r)
      EXPECT_EQ(target.Positions[payload.N + r - 1], payload.C + std::min(r * 1024, payload.U));
    EXPECT_EQ(target.Positions.back(), payload.C + payload.U);
    // The program goes out in whole pieces, the last one with the rest.
    ASSERT_EQ(target.Writes.size(), (size + kPayloadWriteSize - 1) / kPayloadWriteSize);
    for (std::size_t w = 0; w + 1 < target.Writes.size(); ++w) EXPECT_EQ(target.Writes[w], kPayloadWriteSize);
  }
}

// Every damage must raise EPayloadError with the text Error, and no case may hand over more bytes
// than the program has.
TEST(PayloadInflateTest, DamagedOrMismatchedTablesRaiseError) {
  const std::string program = Program(40 * 1024 + 100);
  const PackedPayload good = Pack(program);
  struct Case {
    const char* what;
    PackedPayload packed;
  };
  std::vector<Case> cases;
  {
    Case c{"a flipped byte inside the stream", good};
    c.packed.Table[static_cast<std::size_t>(good.C / 2)] ^= 0x10;
    cases.push_back(c);
  }
  {
    Case c{"a flipped byte of the check value", good};
    c.packed.Table[static_cast<std::size_t>(good.C - 1)] ^= 0x01;
    cases.push_back(c);
  }
  {
    // Dropping one block makes N * 1024 fall below C, since the filler was under a block.
    Case c{"a table cut short by one block", good};
    c.packed.Table.resize(c.packed.Table.size() - kPayloadBlockSize);
    cases.push_back(c);
  }
  {
    Case c{"a table cut to one block", good};
    c.packed.Table.resize(kPayloadBlockSize);
    cases.push_back(c);
  }
  {
    Case c{"a program length one byte longer than the stream gives", good};
    c.packed.U += 1;
    cases.push_back(c);
  }
  {
    Case c{"a program length one byte shorter than the stream gives", good};
    c.packed.U -= 1;
    cases.push_back(c);
  }
  {
    Case c{"an empty table", good};
    c.packed.Table.clear();
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingTarget target;
    try {
      InflatePayload(c.packed.Payload(), target);
      ADD_FAILURE() << "no error raised";
    } catch (const EPayloadError& error) {
      EXPECT_STREQ(error.what(), "Error");
    }
    EXPECT_LE(target.Output.size(), program.size());
  }
}

// The start's check: any byte of the stream changed changes the sum; the filler has no meaning.
TEST(PayloadInflateTest, TheSumChangesWithEveryByteOfTheStreamAndNotWithTheFiller) {
  // PayloadSum must equal adler32 over the first C bytes only. A change at the first, second,
  // middle or last stream byte alters it; a change in the filler past C does not.
  const PackedPayload good = Pack(Program(40 * 1024 + 100));
  const std::uint32_t sum = PayloadSum(good.Payload());
  EXPECT_EQ(sum, adler32(adler32(0L, Z_NULL, 0), good.Table.data(), static_cast<uInt>(good.C)));
  for (const long long at : {0LL, 1LL, good.C / 2, good.C - 1}) {
    for (const std::uint8_t change : {0x01, 0x80, 0xFF}) {
      PackedPayload damaged = good;
      damaged.Table[static_cast<std::size_t>(at)] ^= change;
      EXPECT_NE(PayloadSum(damaged.Payload()), sum) << "byte " << at << " changed by " << int(change);
    }
  }
  // Needs C below the table size, or there is no filler byte to flip.
  ASSERT_LT(good.C, static_cast<long long>(good.Table.size())) << "no filler to change";
  PackedPayload filler = good;
  filler.Table.back() ^= 0xFF;
  EXPECT_EQ(PayloadSum(filler.Payload()), sum);
}

// Create comes only after the copying phase, so the last progress is N * 1024 and nothing is
// written.
TEST(PayloadInflateTest, CreateFailureComesAfterTheCopyingPhaseAndWritesNothing) {
  const PackedPayload packed = Pack(Program(10 * 1024));
  RecordingTarget target;
  target.FailCreate = true;
  EXPECT_THROW(InflatePayload(packed.Payload(), target), EFCreateError);
  EXPECT_TRUE(target.Output.empty());
  ASSERT_FALSE(target.Positions.empty());
  EXPECT_EQ(target.Positions.back(), packed.Payload().N * 1024);
}

TEST(PayloadInflateTest, WriteFailureEndsTheExtractionWithTheProgressAtTheBytesHandedOver) {
  // Three full pieces plus 100 bytes, failing once Output reaches two pieces, so the second write
  // raises.
  const PackedPayload packed = Pack(Program(3 * kPayloadWriteSize + 100));
  RecordingTarget target;
  target.FailWriteAt = 2 * kPayloadWriteSize;
  try {
    InflatePayload(packed.Payload(), target);
    ADD_FAILURE() << "no error raised";
  } catch (const EInOutError& error) {
    EXPECT_STREQ(error.what(), "I/O error 112");
  }
  EXPECT_EQ(target.Output.size(), 2 * kPayloadWriteSize);
  // The last progress is C plus the bytes handed over, the failing piece included.
  EXPECT_EQ(target.Positions.back(), packed.C + static_cast<long long>(target.Output.size()));
}

}  // namespace
