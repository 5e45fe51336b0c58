#pragma once
// The login dialog's decisions that need no window: the checks of the typed
// values, the texts of TradeInitialize's results, the network kind written for
// the updater and the keypad's digit order.
#include <random>
#include <string>

// Security types of the code field.
constexpr int kSecurityCode = 0;
constexpr int kSecurityDynamicPassword = 1;

struct LoginInput {
    bool serverSelected = false;
    std::string account;
    std::string password;
    int securityType = kSecurityCode;
    std::string code;          // the code field as typed
    std::string expectedCode;  // the verification code shown
};

enum class LoginRefusal { None, NoServer, MissingCredentials, WrongCode, MissingDynamicPassword };

LoginRefusal CheckLoginInput(const LoginInput& input);

// The hint line's text for a refusal ("" for None).
const wchar_t* LoginRefusalText(LoginRefusal refusal);

// The hint line's text for a TradeInitialize result other than 0.
const wchar_t* TradeInitializeFailureText(int result);

// [Options] NetWork of .\goupdate.ini: "2" when the server's name (GBK)
// contains "联通" or "网通", else "1".
const char* NetworkKindOfServer(const std::string& gbkServerName);

// Four random decimal digits.
std::string MakeVerificationCode(std::mt19937& random);

// The keypad's ten digits in a new random order.
std::string ShuffledDigits(std::mt19937& random);
