/*
 * Maps an order's status character to its GBK message: '4' and '5' give the same text, and any
 * other character gives the fallback text.
 */
#include "StatusText.h"

#include "Gbk.h"

namespace tradesim {

std::string OrderStatusText(char status) {
    switch (status) {
        case '1':
            return Gbk("未成交");
        case '2':
            return Gbk("部分成交");
        case '3':
            return Gbk("全部成交");
        case '4':
        case '5':
            return Gbk("已撤单");
        default:
            return Gbk("未知");
    }
}

}  // namespace tradesim
