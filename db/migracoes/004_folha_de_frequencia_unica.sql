-- One attendance sheet a month: two workstations opening a new year at once make its sheets once.
-- A database holding the same month twice is refused here, untouched; the repeated sheets must be
-- merged by hand first.
ALTER TABLE RH_FREQ_CABECA ADD CONSTRAINT UQ_RH_FREQ_CABECA_MES_ANO UNIQUE (MES, ANO);
