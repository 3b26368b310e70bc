-- Payroll lines: ID comes from the workbook and repeats every month, so it is no longer a key;
-- the import looks lines up by month and ID.
ALTER TABLE FOLHA DROP CONSTRAINT PK_FOLHA;
CREATE INDEX IX_FOLHA_ANO_MES ON FOLHA (ANO, MES, ID);
