// A receipt of the agency for an invoice-data file, made from its message
// schema (DatiFatturaMessaggiv2.0.xsd): the file's identifier in CDATA.
#pragma once

#include <string>

namespace kob::vatcomm {

inline const std::string kDfReceipt =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<ns3:EsitoFile xmlns:ns3=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/file/v2.0\" versione=\"2.0\">"
    "<TipoFile>DF</TipoFile><IDFile><![CDATA[123456789012345]]></IDFile>"
    "<NomeFile>IT01234567897_DF_213F1.xml</NomeFile><DataOraRicezione>2021-04-10T10:00:00</DataOraRicezione>"
    "<Esito>ES01</Esito><MessageID>17</MessageID>"
    "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"
    "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
    "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
    "<ds:Reference URI=\"\"><ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
    "<ds:DigestValue>AAAA</ds:DigestValue></ds:Reference></ds:SignedInfo>"
    "<ds:SignatureValue>AAAA</ds:SignatureValue></ds:Signature></ns3:EsitoFile>";

}  // namespace kob::vatcomm
