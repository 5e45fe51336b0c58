// codec_bench: the cost of the wire code on one core, side by side with DES.
//   build/bench/codec_bench [--seconds S] [--runs N] [--part decode|receive|send]
// Measures
//   1. decoding of pushed order (O) and trade (T) records, records per second;
//   2. the receive path (cut frames, decrypt, inflate, split records, decode)
//      against DES decryption alone over the same frames, for frames of one
//      record each (pushes) and frames packed full (bulk);
//   3. requests encoded and sent per second from one caller thread to the
//      simulator on loopback, with the encoding and framing shares.
// Single-thread figures use the thread's CPU time; each is the best of --runs.
#include <time.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Crypto.h"
#include "EventSpi.h"
#include "Frame.h"
#include "Records.h"
#include "SimServer.h"
#include "api/TraderApiImpl.h"
#include "proto/Answers.h"
#include "proto/Requests.h"

namespace {

using Clock = std::chrono::steady_clock;

// Pushed records as the simulator writes them: orders and trades of the demo
// accounts with varying numbers, prices, times and (GBK) status texts, so
// that compression sees text as varied as a trading day's.
struct Contract {
    const char* exchange;
    const char* code;
    double price;
    double tick;
};
const Contract kContracts[] = {{"SHFE", "cu2508", 78500, 10},  {"SHFE", "rb2510", 3050, 1},
                               {"DCE", "m2509", 3000, 1},      {"CZCE", "SR509", 5700, 1},
                               {"CFFEX", "IF2506", 3880, 0.2}, {"SHFE", "au2512", 780, 0.02}};
const char* const kStatusTexts[] = {"\xce\xb4\xb3\xc9\xbd\xbb",          // not traded
                                    "\xb2\xbf\xb7\xd6\xb3\xc9\xbd\xbb",  // partly traded
                                    "\xc8\xab\xb2\xbf\xb3\xc9\xbd\xbb",  // all traded
                                    "\xd2\xd1\xb3\xb7\xb5\xa5"};         // cancelled
const char kStatusCodes[] = {'1', '2', '3', '5'};

std::string OrderRecord(int i) {
    const Contract& c = kContracts[i % 6];
    const int volume = 1 + i % 10;
    const int status = (i / 6) % 4;
    const int traded = status == 2 ? volume : status == 1 ? volume / 2 : 0;
    char text[512];
    std::snprintf(text, sizeof text,
                  "O|%d|%d|%12d|%s|%s|%d|%d|1|%d|%c|%d||%d||%.2f|0|%s|%02d:%02d:%02d||20250612|"
                  "20250612|%12d||%d|1|%d|8001|0|8001|||3||1|1|1|0.00|0|",
                  1000001 + i % 24, 1 + i, 100000 + i, c.exchange, c.code, i % 2, (i / 2) % 2,
                  volume, kStatusCodes[status], volume - traded, traded,
                  c.price + (i % 50) * c.tick, kStatusTexts[status], 9 + i / 3600 % 6, i / 60 % 60,
                  i % 60, 1 + i, 1 + i, 12345 + i % 200);
    return text;
}

std::string TradeRecord(int i) {
    const Contract& c = kContracts[i % 6];
    char text[512];
    std::snprintf(text, sizeof text,
                  "T|%d|%d|%12d|%s|%s|%d|%d|1|||%.2f|%d|%d|%.2f||||%02d:%02d:%02d|20250612|"
                  "20250612|%12d|||||||||0|",
                  1000001 + i % 24, 1 + i, 100000 + i, c.exchange, c.code, i % 2, (i / 2) % 2,
                  c.price + (i % 50) * c.tick, 1 + i % 10, 200001 + i, 3.5 + (i % 17) * 1.25,
                  9 + i / 3600 % 6, i / 60 % 60, i % 60, 1 + i);
    return text;
}

// Orders and trades in turn.
std::vector<std::string> SampleRecords(size_t count) {
    std::vector<std::string> records;
    for (size_t i = 0; i < count; ++i) {
        const int n = static_cast<int>(i / 2);
        records.push_back(i % 2 == 0 ? OrderRecord(n) : TradeRecord(n));
    }
    return records;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs batch() until `seconds` of thread CPU time have passed; returns the
// work units per CPU second. batch() returns the units it did.
double Rate(double seconds, const std::function<size_t()>& batch) {
    size_t units = batch();  // warm-up
    units = 0;
    const double start = ThreadCpuSeconds();
    double elapsed = 0;
    do {
        units += batch();
        elapsed = ThreadCpuSeconds() - start;
    } while (elapsed < seconds);
    return static_cast<double>(units) / elapsed;
}

double BestRate(int runs, double seconds, const std::function<size_t()>& batch) {
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        best = std::max(best, Rate(seconds, batch));
    }
    return best;
}

// Counts the decoded records (a caller does about this little in a callback).
class CountingSpi : public CThostFtdcTraderSpi {
  public:
    void OnRtnOrder(CThostFtdcOrderField* order) override { orders += order->VolumeTraded >= 0; }
    void OnRtnTrade(CThostFtdcTradeField* trade) override { trades += trade->Volume > 0; }
    size_t orders = 0;
    size_t trades = 0;
};

// The sample records decode to what they say (the bench measures the real path).
class CheckingSpi : public CThostFtdcTraderSpi {
  public:
    void OnRtnOrder(CThostFtdcOrderField* order) override { order_ = *order; }
    void OnRtnTrade(CThostFtdcTradeField* trade) override { trade_ = *trade; }
    bool Check() {
        frontapi::DecodeNotification(OrderRecord(7).c_str(), this);
        frontapi::DecodeNotification(TradeRecord(7).c_str(), this);
        return std::strcmp(order_.InvestorID, "1000008") == 0 &&
               std::strcmp(order_.InstrumentID, "rb2510") == 0 && order_.LimitPrice == 3057.0 &&
               order_.VolumeTotalOriginal == 8 && order_.OrderStatus == '1' &&
               order_.TimeCondition == '3' &&
               std::strcmp(order_.OrderLocalID, "           8") == 0 &&
               std::strcmp(trade_.TradeID, "200008") == 0 && trade_.Volume == 8 &&
               trade_.Price == 3057.0 && std::strcmp(trade_.TradeTime, "09:00:07") == 0;
    }

  private:
    CThostFtdcOrderField order_{};
    CThostFtdcTradeField trade_{};
};

// A stream of frames as the server sends them, holding order and trade
// records in turn; recordsPerFrame records per body (as many as fit when 0).
struct FrameStream {
    std::vector<unsigned char> bytes;
    std::vector<size_t> frameStarts;
    size_t records = 0;
    size_t compressedFrames = 0;
    size_t bodyBytes = 0;  // expanded
};

// Writes a frame of body bytes exactly as given (flag as given), bypassing the
// sender's choice of form.
size_t SealFrame(const frontwire::DesCbc& key, const void* body, size_t length, bool compressed,
                 unsigned char* out) {
    const size_t padded = frontwire::PaddedLength(length);
    out[0] = static_cast<unsigned char>(length & 0xFF);
    out[1] = static_cast<unsigned char>(length >> 8);
    out[2] = compressed ? 1 : 0;
    std::memset(out + frontwire::kFrameHeaderSize, 0, padded);
    std::memcpy(out + frontwire::kFrameHeaderSize, body, length);
    key.Encrypt(out + frontwire::kFrameHeaderSize, out + frontwire::kFrameHeaderSize, padded);
    return frontwire::kFrameHeaderSize + padded;
}

// A frame whose body goes as it is, as the server sends a body that does not
// get shorter by compression.
size_t BuildPlainFrame(const frontwire::DesCbc& key, const std::string& body, unsigned char* out) {
    return SealFrame(key, body.data(), body.size(), false, out);
}

// A frame whose body is compressed with zlib's fixed Huffman codes (Z_FIXED)
// instead of codes of its own: a few bytes longer, but the receiver has no
// code tables to build. What a server could send to spare its clients.
size_t BuildFixedCodesFrame(const frontwire::DesCbc& key, const std::string& body,
                            unsigned char* out) {
    unsigned char compressed[frontwire::kCompressBufferSize];
    z_stream stream{};
    if (deflateInit2(&stream, frontwire::kCompressionLevel, Z_DEFLATED, 15, 8, Z_FIXED) != Z_OK) {
        return 0;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = compressed;
    stream.avail_out = sizeof compressed;
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    const size_t length = stream.total_out;
    deflateEnd(&stream);
    if (!done || length >= body.size()) {
        return BuildPlainFrame(key, body, out);
    }
    return SealFrame(key, compressed, length, true, out);
}

// How a stream's bodies are written: as the library's rule does (zlib with
// codes of its own when shorter), with the fixed codes, or not compressed.
enum class BodyForm { kCompressed, kFixedCodes, kPlain };

size_t BuildBodyFrame(const frontwire::DesCbc& key, const std::string& body, BodyForm form,
                      unsigned char* out) {
    switch (form) {
        case BodyForm::kCompressed:
            return frontwire::BuildFrame(key, reinterpret_cast<const unsigned char*>(body.data()),
                                         body.size(), out, frontwire::kMaxFrameSize);
        case BodyForm::kFixedCodes:
            return BuildFixedCodesFrame(key, body, out);
        case BodyForm::kPlain:
            break;
    }
    return BuildPlainFrame(key, body, out);
}

FrameStream BuildStream(const frontwire::DesCbc& key, size_t recordsPerFrame, size_t frames,
                        BodyForm form = BodyForm::kCompressed) {
    FrameStream stream;
    unsigned char frame[frontwire::kMaxFrameSize];
    const std::vector<std::string> records = SampleRecords(frames * 40);
    size_t next = 0;
    for (size_t f = 0; f < frames; ++f) {
        std::string body;
        for (size_t r = 0; recordsPerFrame == 0 || r < recordsPerFrame; ++r) {
            const std::string& record = records[next];
            if (body.size() + record.size() + 1 > frontwire::kMaxExpandedLength) {
                break;
            }
            body.append(record.c_str(), record.size() + 1);
            ++next;
            ++stream.records;
        }
        const size_t size = BuildBodyFrame(key, body, form, frame);
        if (size == 0) {
            std::fprintf(stderr, "a bench body does not fit a frame\n");
            std::exit(1);
        }
        stream.compressedFrames += frame[2] != 0 ? 1 : 0;
        stream.bodyBytes += body.size();
        stream.frameStarts.push_back(stream.bytes.size());
        stream.bytes.insert(stream.bytes.end(), frame, frame + size);
    }
    return stream;
}

// The socket thread's work on received bytes: cut frames, decode bodies,
// hand every record to the notification decoder. Bytes come in receive-sized
// pieces. Returns the records decoded.
size_t ReceivePath(const frontwire::DesCbc& key, const FrameStream& stream, CountingSpi& spi,
                   bool decode) {
    frontwire::FrameReader reader;
    static char body[frontwire::kBodyBufferSize];
    size_t position = 0;
    size_t records = 0;
    while (position < stream.bytes.size()) {
        size_t space = 0;
        unsigned char* into = reader.WriteSpace(&space);
        const size_t n = std::min(space, stream.bytes.size() - position);
        std::memcpy(into, stream.bytes.data() + position, n);
        reader.Commit(n);
        position += n;
        for (;;) {
            size_t length = 0;
            auto result = reader.Next(key, body, sizeof body, &length);
            if (result == frontwire::FrameReader::Result::kNeedMore) {
                break;
            }
            if (result != frontwire::FrameReader::Result::kBody ||
                frontwire::ClassifyRecord(body) != frontwire::RecordKind::kNotification) {
                std::fprintf(stderr, "the bench stream does not decode\n");
                std::exit(1);
            }
            frontwire::RecordIterator it(body, length);
            const char* record = nullptr;
            size_t recordLength = 0;
            while (it.Next(&record, &recordLength)) {
                if (decode) {
                    frontapi::DecodeNotification(record, &spi);
                }
                ++records;
            }
        }
    }
    return records;
}

// DES alone over the encrypted part of every frame of the stream.
void DecryptOnly(const frontwire::DesCbc& key, const FrameStream& stream) {
    static unsigned char out[frontwire::kMaxFrameSize];
    for (size_t start : stream.frameStarts) {
        const unsigned char* frame = stream.bytes.data() + start;
        const size_t padded = frontwire::PaddedLength(frontwire::HeaderBodyLength(frame));
        key.Decrypt(frame + frontwire::kFrameHeaderSize, out, padded);
    }
}

void CompareReceive(const char* name, const frontwire::DesCbc& key, const FrameStream& stream,
                    int runs, double seconds) {
    CountingSpi spi;
    const double mb = static_cast<double>(stream.bytes.size()) / 1e6;
    const double des = BestRate(runs, seconds, [&] {
        DecryptOnly(key, stream);
        return size_t{1};
    });
    const double frames = BestRate(runs, seconds, [&] {
        ReceivePath(key, stream, spi, false);
        return size_t{1};
    });
    const double whole = BestRate(runs, seconds, [&] {
        ReceivePath(key, stream, spi, true);
        return size_t{1};
    });
    const double perFrame =
        static_cast<double>(stream.records) / static_cast<double>(stream.frameStarts.size());
    std::printf(
        "%s: %zu frames, %.1f records each, %zu of them compressed, %.0f wire bytes each\n", name,
        stream.frameStarts.size(), perFrame, stream.compressedFrames,
        static_cast<double>(stream.bytes.size()) / static_cast<double>(stream.frameStarts.size()));
    std::printf("  DES decryption alone            %8.1f MB/s  %10.0f frames/s\n", des * mb,
                des * static_cast<double>(stream.frameStarts.size()));
    std::printf("  decrypt + inflate + split       %8.1f MB/s  %10.0f frames/s\n", frames * mb,
                frames * static_cast<double>(stream.frameStarts.size()));
    std::printf("  whole receive path (+ decode)   %8.1f MB/s  %10.0f records/s\n", whole * mb,
                whole * static_cast<double>(stream.records));
    std::printf("  ratio whole path / DES alone    %8.2f   (goal: at least 0.70)\n", whole / des);
    // The same, counting the text the path delivers against DES over as many bytes.
    std::printf(
        "  ratio by delivered text         %8.2f   (%.0f text bytes a frame)\n",
        whole * static_cast<double>(stream.bodyBytes) /
            (des * static_cast<double>(stream.bytes.size())),
        static_cast<double>(stream.bodyBytes) / static_cast<double>(stream.frameStarts.size()));
}

// A filled order as a client sends it.
CThostFtdcInputOrderField SampleOrder() {
    CThostFtdcInputOrderField order{};
    std::strcpy(order.BrokerID, "0001");
    std::strcpy(order.InvestorID, "1000023");
    std::strcpy(order.InstrumentID, "cu2508");
    std::strcpy(order.OrderRef, "000000000017");
    std::strcpy(order.UserID, "8001");
    order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
    order.Direction = THOST_FTDC_D_Buy;
    order.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
    order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
    order.LimitPrice = 78500;
    order.VolumeTotalOriginal = 5;
    order.TimeCondition = THOST_FTDC_TC_GFD;
    order.VolumeCondition = THOST_FTDC_VC_AV;
    order.MinVolume = 1;
    order.ContingentCondition = THOST_FTDC_CC_Immediately;
    order.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
    return order;
}

void MeasureSending(const frontwire::DesCbc& key, int runs, double seconds) {
    const CThostFtdcInputOrderField order = SampleOrder();
    frontapi::RequestContext context;
    context.macText = "0A1B2C3D4E5F";
    context.loginUserID = "8001";
    context.loginScope = "S01";
    context.tickCount = 123456789;
    char text[frontapi::kLongRequestSize];
    unsigned char frame[frontwire::kMaxFrameSize];
    const int textLength = frontapi::BuildOrderInsert(context, order, 1, text, sizeof text);
    const size_t frameLength =
        frontwire::BuildFrame(key, reinterpret_cast<const unsigned char*>(text),
                              static_cast<size_t>(textLength), frame, sizeof frame);

    const double encode = BestRate(runs, seconds, [&] {
        for (int i = 0; i < 1000; ++i) {
            frontapi::BuildOrderInsert(context, order, i, text, sizeof text);
        }
        return size_t{1000};
    });
    const double framed = BestRate(runs, seconds, [&] {
        for (int i = 0; i < 1000; ++i) {
            int n = frontapi::BuildOrderInsert(context, order, i, text, sizeof text);
            frontwire::BuildFrame(key, reinterpret_cast<const unsigned char*>(text),
                                  static_cast<size_t>(n), frame, sizeof frame);
        }
        return size_t{1000};
    });

    // The whole operation on a connected API object; the simulator reads and
    // decodes every frame on its own thread and answers nothing.
    testsupport::SimServer sim;
    testsupport::EventSpi spi;
    auto* api = new frontapi::TraderApiImpl("bench_flow/");
    api->RegisterSpi(&spi);
    std::string front = sim.Address();
    api->RegisterFront(&front[0]);
    api->Init();
    if (!sim.Started() || !spi.WaitConnected(1)) {
        std::fprintf(stderr, "cannot connect to the simulator\n");
        std::exit(1);
    }
    CThostFtdcInputOrderField request = order;
    double bestWall = 0;
    double bestCpu = 0;
    uint64_t sent = 0;
    for (int run = 0; run < runs; ++run) {
        uint64_t count = 0;
        const double cpuStart = ThreadCpuSeconds();
        const auto wallStart = Clock::now();
        double wall = 0;
        do {
            for (int i = 0; i < 100; ++i) {
                if (api->ReqOrderInsert(&request, static_cast<int>(++sent)) != 0) {
                    std::fprintf(stderr, "a request was refused\n");
                    std::exit(1);
                }
            }
            count += 100;
            wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        } while (wall < seconds);
        const double cpu = ThreadCpuSeconds() - cpuStart;
        bestWall = std::max(bestWall, static_cast<double>(count) / wall);
        bestCpu = std::max(bestCpu, static_cast<double>(count) / cpu);
    }
    // Every request arrived (the simulator counts them).
    uint64_t received = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    do {
        received = 0;
        sim.server().ForEachSession(
            [&](tradesim::Session& session) { received += session.RequestsReceived(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (received < sent && Clock::now() < deadline);
    const unsigned long waits = api->SendWaits();
    api->Release();

    std::printf("order insert requests (%d-byte text, %zu-byte frame), one caller thread:\n",
                textLength, frameLength);
    std::printf("  text only                       %10.0f /s of CPU\n", encode);
    std::printf("  text + frame (zlib, DES)        %10.0f /s of CPU\n", framed);
    std::printf("  ReqOrderInsert to the simulator %10.0f /s  (%.0f /s of the caller's CPU)\n",
                bestWall, bestCpu);
    std::printf("  %llu sent, %llu received by the simulator, %lu waits for send-buffer room\n",
                static_cast<unsigned long long>(sent), static_cast<unsigned long long>(received),
                waits);
}

void MeasureDecoding(int runs, double seconds) {
    CountingSpi spi;
    std::vector<std::string> orderRecords;
    std::vector<std::string> tradeRecords;
    size_t orderBytes = 0;
    size_t tradeBytes = 0;
    for (int i = 0; i < 1000; ++i) {
        orderRecords.push_back(OrderRecord(i));
        tradeRecords.push_back(TradeRecord(i));
        orderBytes += orderRecords.back().size();
        tradeBytes += tradeRecords.back().size();
    }
    const double orders = BestRate(runs, seconds, [&] {
        for (const std::string& record : orderRecords) {
            frontapi::DecodeNotification(record.c_str(), &spi);
        }
        return orderRecords.size();
    });
    const double trades = BestRate(runs, seconds, [&] {
        for (const std::string& record : tradeRecords) {
            frontapi::DecodeNotification(record.c_str(), &spi);
        }
        return tradeRecords.size();
    });
    std::printf("decoding, one core (goal: at least 1,000,000 records/s):\n");
    std::printf("  O records (%zu bytes on average) %10.0f /s\n", orderBytes / 1000, orders);
    std::printf("  T records (%zu bytes on average) %10.0f /s\n", tradeBytes / 1000, trades);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 0.5;
    int runs = 5;
    std::string part;  // empty: all
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--part") == 0) {
            part = argv[i + 1];
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            seconds = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--runs") == 0) {
            runs = std::atoi(argv[i + 1]);
        }
    }
    CheckingSpi checking;
    if (!checking.Check()) {
        std::fprintf(stderr, "the bench records do not decode as expected\n");
        return 1;
    }

    // 1. Decoding.
    if (part.empty() || part == "decode") {
        MeasureDecoding(runs, seconds);
    }
    // 2. Receive path against DES alone.
    frontwire::DesCbc key;
    unsigned char keyBytes[8];
    frontwire::DesStringToKey("bench session k", keyBytes);
    if (!key.SetKeyChecked(keyBytes)) {
        std::fprintf(stderr, "no DES key\n");
        return 1;
    }
    if (part.empty() || part == "receive") {
        CompareReceive("pushes, one record a frame", key, BuildStream(key, 1, 2000), runs, seconds);
        CompareReceive("bulk, frames packed full", key, BuildStream(key, 0, 200), runs, seconds);
        CompareReceive("pushes sent uncompressed", key, BuildStream(key, 1, 2000, BodyForm::kPlain),
                       runs, seconds);
        CompareReceive("pushes compressed with the fixed codes", key,
                       BuildStream(key, 1, 2000, BodyForm::kFixedCodes), runs, seconds);
        CompareReceive("bulk, packed full, fixed codes", key,
                       BuildStream(key, 0, 200, BodyForm::kFixedCodes), runs, seconds);
    }

    // 3. Sending.
    if (part.empty() || part == "send") {
        MeasureSending(key, runs, seconds);
    }
    return 0;
}
