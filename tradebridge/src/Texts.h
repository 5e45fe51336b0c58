// Texts the bridge itself produces, in GBK (the program's code page).
#pragma once

namespace tradebridge::texts {

// "上海期货"
inline constexpr char kShfeName[] = "\xc9\xcf\xba\xa3\xc6\xda\xbb\xf5";
// "大连商品"
inline constexpr char kDceName[] = "\xb4\xf3\xc1\xac\xc9\xcc\xc6\xb7";
// "郑州商品"
inline constexpr char kCzceName[] = "\xd6\xa3\xd6\xdd\xc9\xcc\xc6\xb7";
// "中金所"
inline constexpr char kCffexName[] = "\xd6\xd0\xbd\xf0\xcb\xf9";
// "上海能源"
inline constexpr char kIneName[] = "\xc9\xcf\xba\xa3\xc4\xdc\xd4\xb4";
// "Kestrel 交易桥"
inline constexpr char kSystemName[] = "Kestrel \xbd\xbb\xd2\xd7\xc7\xc5";
// "与交易服务器的连接已断开，查询未完成"
inline constexpr char kDisconnectedText[] =
    "\xd3\xeb\xbd\xbb\xd2\xd7\xb7\xfe\xce\xf1\xc6\xf7\xb5\xc4\xc1\xac\xbd\xd3\xd2\xd1\xb6\xcf\xbf"
    "\xaa\xa3\xac\xb2\xe9\xd1\xaf\xce\xb4\xcd\xea\xb3\xc9";
// "连接交易服务器超时"
inline constexpr char kConnectTimeoutText[] =
    "\xc1\xac\xbd\xd3\xbd\xbb\xd2\xd7\xb7\xfe\xce\xf1\xc6\xf7\xb3\xac\xca\xb1";
// "登录失败"
inline constexpr char kLoginFailedText[] = "\xb5\xc7\xc2\xbc\xca\xa7\xb0\xdc";
// "委托被拒绝"
inline constexpr char kInsertRefusedText[] = "\xce\xaf\xcd\xd0\xb1\xbb\xbe\xdc\xbe\xf8";
// "撤单被拒绝"
inline constexpr char kCancelRefusedText[] = "\xb3\xb7\xb5\xa5\xb1\xbb\xbe\xdc\xbe\xf8";
// "查询失败"
inline constexpr char kQueryFailedText[] = "\xb2\xe9\xd1\xaf\xca\xa7\xb0\xdc";
// "写入临时文件失败"
inline constexpr char kFileFailedText[] =
    "\xd0\xb4\xc8\xeb\xc1\xd9\xca\xb1\xce\xc4\xbc\xfe\xca\xa7\xb0\xdc";
// "管理员"
inline constexpr char kAdministratorLabel[] = "\xb9\xdc\xc0\xed\xd4\xb1";
// "姓名"
inline constexpr char kNameLabel[] = "\xd0\xd5\xc3\xfb";
// "交易日"
inline constexpr char kTradeDateLabel[] = "\xbd\xbb\xd2\xd7\xc8\xd5";
// "登录时间"
inline constexpr char kLoginTimeLabel[] = "\xb5\xc7\xc2\xbc\xca\xb1\xbc\xe4";
// "交易系统"
inline constexpr char kSystemLabel[] = "\xbd\xbb\xd2\xd7\xcf\xb5\xcd\xb3";
// "资金账号"
inline constexpr char kAccountLabel[] = "\xd7\xca\xbd\xf0\xd5\xcb\xba\xc5";
// "当前权益"
inline constexpr char kBalanceLabel[] = "\xb5\xb1\xc7\xb0\xc8\xa8\xd2\xe6";
// "上日权益"
inline constexpr char kPreBalanceLabel[] = "\xc9\xcf\xc8\xd5\xc8\xa8\xd2\xe6";
// "可用资金"
inline constexpr char kAvailableLabel[] = "\xbf\xc9\xd3\xc3\xd7\xca\xbd\xf0";
// "保证金"
inline constexpr char kMarginLabel[] = "\xb1\xa3\xd6\xa4\xbd\xf0";
// "冻结资金"
inline constexpr char kFrozenLabel[] = "\xb6\xb3\xbd\xe1\xd7\xca\xbd\xf0";
// "手续费"
inline constexpr char kCommissionLabel[] = "\xca\xd6\xd0\xf8\xb7\xd1";
// "平仓盈亏"
inline constexpr char kCloseProfitLabel[] = "\xc6\xbd\xb2\xd6\xd3\xaf\xbf\xf7";
// "持仓盈亏"
inline constexpr char kPositionProfitLabel[] = "\xb3\xd6\xb2\xd6\xd3\xaf\xbf\xf7";
// "入金"
inline constexpr char kDepositLabel[] = "\xc8\xeb\xbd\xf0";
// "出金"
inline constexpr char kWithdrawLabel[] = "\xb3\xf6\xbd\xf0";
// "尚未连接到交易服务器"
inline constexpr char kNotConnectedText[] =
    "\xc9\xd0\xce\xb4\xc1\xac\xbd\xd3\xb5\xbd\xbd\xbb\xd2\xd7\xb7\xfe\xce\xf1\xc6\xf7";
// "委托参数不正确"
inline constexpr char kBadOrderText[] = "\xce\xaf\xcd\xd0\xb2\xce\xca\xfd\xb2\xbb\xd5\xfd\xc8\xb7";
// "请求过于频繁，请稍后重试"
inline constexpr char kQueueFullText[] =
    "\xc7\xeb\xc7\xf3\xb9\xfd\xd3\xda\xc6\xb5\xb7\xb1\xa3\xac\xc7\xeb\xc9\xd4\xba\xf3\xd6\xd8\xca"
    "\xd4";
// "查询超时，交易服务器未应答"
inline constexpr char kQueryTimeoutText[] =
    "\xb2\xe9\xd1\xaf\xb3\xac\xca\xb1\xa3\xac\xbd\xbb\xd2\xd7\xb7\xfe\xce\xf1\xc6\xf7\xce\xb4\xd3"
    "\xa6\xb4\xf0";

}  // namespace tradebridge::texts
