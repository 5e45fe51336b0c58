// libgcrypt backend of the crypto seam (Windows build). libgcrypt has DES and
// RSA but not the classic DES key handling; that comes from DesKeys.cpp.
#include <gcrypt.h>

#include <cstring>
#include <mutex>
#include <new>

#include "Crypto.h"
#include "DesKeys.h"

namespace frontwire {

namespace {

// The state_ of DesCbc: the checked key and one cipher handle per direction,
// opened once per key. Caller threads encrypt while the socket thread
// decrypts, so each handle has its own lock. Opening a handle per call would
// cost libgcrypt's entropy poll on every frame (gcry_cipher_open runs it),
// which on Windows is a dozen window-system calls.
struct DesState {
    unsigned char key[8];
    gcry_cipher_hd_t encryptor;
    gcry_cipher_hd_t decryptor;
    std::mutex encryptLock;
    std::mutex decryptLock;
};
static_assert(sizeof(DesState) <= 256, "DesCbc::state_ too small");
static_assert(alignof(DesState) <= 16, "DesCbc::state_ not aligned for the state");

bool InitializeLibrary() {
    // libgcrypt is linked into this library alone, so it is set up here, once.
    static const bool ready = [] {
        if (gcry_check_version(GCRYPT_VERSION) == nullptr) {
            return false;
        }
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return ready;
}

void WipeBytes(void* data, size_t length) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    while (length-- > 0) {
        *p++ = 0;
    }
}

// A DES-CBC handle keyed with key; null on a library error.
gcry_cipher_hd_t OpenKeyed(const unsigned char key[8]) {
    if (!InitializeLibrary()) {
        return nullptr;
    }
    gcry_cipher_hd_t handle;
    if (gcry_cipher_open(&handle, GCRY_CIPHER_DES, GCRY_CIPHER_MODE_CBC, 0) != 0) {
        return nullptr;
    }
    // Weak keys are refused before this point by the OpenSSL rules; libgcrypt's
    // own list is longer and would refuse keys the service accepts.
    gcry_cipher_ctl(handle, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
    const gcry_error_t keyError = gcry_cipher_setkey(handle, key, 8);
    if (keyError != 0 && gcry_err_code(keyError) != GPG_ERR_WEAK_KEY) {
        gcry_cipher_close(handle);
        return nullptr;
    }
    return handle;
}

// DES-CBC with a keyed handle from iv, in place when in == out; false on a
// library error.
bool CbcWith(gcry_cipher_hd_t handle, const unsigned char iv[8], const unsigned char* in,
             unsigned char* out, size_t length, bool encrypt) {
    if (gcry_cipher_setiv(handle, iv, 8) != 0) {
        return false;
    }
    const bool inPlace = in == out;
    const gcry_error_t error =
        encrypt
            ? gcry_cipher_encrypt(handle, out, length, inPlace ? nullptr : in, inPlace ? 0 : length)
            : gcry_cipher_decrypt(handle, out, length, inPlace ? nullptr : in,
                                  inPlace ? 0 : length);
    return error == 0;
}

// DES-CBC under key from iv with a handle of its own; false on a library error.
bool RunCbc(const unsigned char key[8], const unsigned char iv[8], const unsigned char* in,
            unsigned char* out, size_t length, bool encrypt) {
    if (length == 0) {
        return true;
    }
    gcry_cipher_hd_t handle = OpenKeyed(key);
    if (handle == nullptr) {
        return false;
    }
    const bool ok = CbcWith(handle, iv, in, out, length, encrypt);
    gcry_cipher_close(handle);
    return ok;
}

void RawCbcEncrypt(const unsigned char key[8], const unsigned char iv[8], const unsigned char* in,
                   unsigned char* out, size_t length) {
    if (!RunCbc(key, iv, in, out, length, true)) {
        std::memset(out, 0, length);
    }
}

const unsigned char kZeroIv[8] = {0, 0, 0, 0, 0, 0, 0, 0};

// Minimal DER reader for RSAPublicKey ::= SEQUENCE { modulus INTEGER, publicExponent INTEGER }.
class DerReader {
  public:
    DerReader(const unsigned char* data, size_t length) : at_(data), end_(data + length) {}

    // Reads a tag and a definite length; content is [*content, *content + *length).
    bool Read(unsigned char tag, const unsigned char** content, size_t* length) {
        if (end_ - at_ < 2 || at_[0] != tag) {
            return false;
        }
        size_t size = at_[1];
        const unsigned char* p = at_ + 2;
        if (size & 0x80) {
            const size_t bytes = size & 0x7F;
            if (bytes == 0 || bytes > 4 || static_cast<size_t>(end_ - p) < bytes) {
                return false;
            }
            size = 0;
            for (size_t i = 0; i < bytes; ++i) {
                size = (size << 8) | *p++;
            }
        }
        if (static_cast<size_t>(end_ - p) < size) {
            return false;
        }
        *content = p;
        *length = size;
        at_ = p + size;
        return true;
    }
    bool AtEnd() const { return at_ == end_; }

  private:
    const unsigned char* at_;
    const unsigned char* end_;
};

// A positive INTEGER's magnitude without leading zero bytes.
bool PositiveInteger(const unsigned char* content, size_t length, const unsigned char** digits,
                     size_t* count) {
    if (length == 0 || (content[0] & 0x80) != 0) {
        return false;
    }
    while (length > 0 && content[0] == 0) {
        ++content;
        --length;
    }
    if (length == 0) {
        return false;
    }
    *digits = content;
    *count = length;
    return true;
}

}  // namespace

void DesStringToKey(const char* text, unsigned char key[8]) {
    deskeys::StringToKey(text != nullptr ? text : "", key, RawCbcEncrypt);
}

namespace {

DesState& StateOf(unsigned char* state) {
    return *std::launder(reinterpret_cast<DesState*>(state));
}

// Closes both handles and wipes the key; the caller holds both locks.
void DropKey(DesState& state) {
    if (state.encryptor != nullptr) {
        gcry_cipher_close(state.encryptor);
        state.encryptor = nullptr;
    }
    if (state.decryptor != nullptr) {
        gcry_cipher_close(state.decryptor);
        state.decryptor = nullptr;
    }
    WipeBytes(state.key, sizeof state.key);
}

// One direction: the keyed handle under its lock, or (no key set) the all-zero
// key with a handle of its own, as before any key.
void Run(DesState& state, bool encrypt, const unsigned char* in, unsigned char* out,
         size_t length) {
    if (length == 0) {
        return;
    }
    std::mutex& lock = encrypt ? state.encryptLock : state.decryptLock;
    std::lock_guard<std::mutex> guard(lock);
    gcry_cipher_hd_t handle = encrypt ? state.encryptor : state.decryptor;
    const bool ok = handle != nullptr ? CbcWith(handle, kZeroIv, in, out, length, encrypt)
                                      : RunCbc(state.key, kZeroIv, in, out, length, encrypt);
    if (!ok) {
        std::memset(out, 0, length);
    }
}

}  // namespace

DesCbc::DesCbc() {
    std::memset(state_, 0, sizeof state_);
    DesState* state = new (state_) DesState;
    std::memset(state->key, 0, sizeof state->key);
    state->encryptor = nullptr;
    state->decryptor = nullptr;
}

DesCbc::~DesCbc() {
    DesState& state = StateOf(state_);
    DropKey(state);
    state.~DesState();
    WipeBytes(state_, sizeof state_);
}

bool DesCbc::SetKeyChecked(const unsigned char key[8]) {
    DesState& state = StateOf(state_);
    std::scoped_lock guard(state.encryptLock, state.decryptLock);
    DropKey(state);
    hasKey_ = false;
    // Same rules as DES_set_key_checked: odd parity, none of the 16 weak keys.
    // A refused key also ends the previous one: no frame may go out under it.
    if (!deskeys::IsAcceptableKey(key) || !InitializeLibrary()) {
        return false;
    }
    state.encryptor = OpenKeyed(key);
    state.decryptor = OpenKeyed(key);
    if (state.encryptor == nullptr || state.decryptor == nullptr) {
        DropKey(state);
        return false;
    }
    std::memcpy(state.key, key, 8);
    hasKey_ = true;
    return true;
}

void DesCbc::Encrypt(const unsigned char* in, unsigned char* out, size_t length) const {
    Run(StateOf(state_), true, in, out, length);
}

void DesCbc::Decrypt(const unsigned char* in, unsigned char* out, size_t length) const {
    Run(StateOf(state_), false, in, out, length);
}

int RsaPublicEncrypt(const unsigned char* der, size_t derLength, const unsigned char* in,
                     size_t inLength, unsigned char* out, size_t outCapacity) {
    if (der == nullptr || in == nullptr || out == nullptr || !InitializeLibrary()) {
        return -1;
    }
    DerReader outer(der, derLength);
    const unsigned char* sequence;
    size_t sequenceLength;
    if (!outer.Read(0x30, &sequence, &sequenceLength) || !outer.AtEnd()) {
        return -1;
    }
    DerReader inner(sequence, sequenceLength);
    const unsigned char *modulusContent, *exponentContent, *modulus, *exponent;
    size_t modulusContentLength, exponentContentLength, modulusSize, exponentSize;
    if (!inner.Read(0x02, &modulusContent, &modulusContentLength) ||
        !inner.Read(0x02, &exponentContent, &exponentContentLength) || !inner.AtEnd() ||
        !PositiveInteger(modulusContent, modulusContentLength, &modulus, &modulusSize) ||
        !PositiveInteger(exponentContent, exponentContentLength, &exponent, &exponentSize)) {
        return -1;
    }
    // PKCS#1 v1.5 needs 11 bytes of padding inside the modulus.
    if (modulusSize > outCapacity || inLength + 11 > modulusSize) {
        return -1;
    }

    gcry_sexp_t key = nullptr;
    gcry_sexp_t data = nullptr;
    gcry_sexp_t result = nullptr;
    gcry_mpi_t value = nullptr;
    int written = -1;
    if (gcry_sexp_build(&key, nullptr, "(public-key (rsa (n %b) (e %b)))",
                        static_cast<int>(modulusSize), modulus, static_cast<int>(exponentSize),
                        exponent) == 0 &&
        gcry_sexp_build(&data, nullptr, "(data (flags pkcs1) (value %b))",
                        static_cast<int>(inLength), in) == 0 &&
        gcry_pk_encrypt(&result, data, key) == 0) {
        gcry_sexp_t part = gcry_sexp_find_token(result, "a", 0);
        if (part != nullptr) {
            value = gcry_sexp_nth_mpi(part, 1, GCRYMPI_FMT_USG);
            gcry_sexp_release(part);
        }
    }
    if (value != nullptr) {
        // The cipher text is a number below the modulus: left-pad it to its size.
        size_t length = 0;
        if (gcry_mpi_print(GCRYMPI_FMT_USG, nullptr, 0, &length, value) == 0 &&
            length <= modulusSize) {
            std::memset(out, 0, modulusSize - length);
            if (gcry_mpi_print(GCRYMPI_FMT_USG, out + (modulusSize - length), length, &length,
                               value) == 0) {
                written = static_cast<int>(modulusSize);
            }
        }
        gcry_mpi_release(value);
    }
    gcry_sexp_release(result);
    gcry_sexp_release(data);
    gcry_sexp_release(key);
    return written;
}

bool RandomBytes(unsigned char* buffer, size_t length) {
    if (buffer == nullptr || !InitializeLibrary()) {
        return false;
    }
    gcry_randomize(buffer, length, GCRY_STRONG_RANDOM);
    return true;
}

}  // namespace frontwire
