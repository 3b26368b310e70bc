-- The school calendar's one row: the calendar screen edits it and never creates one.
INSERT INTO CAD_ESCOLAR_CRON (ID)
SELECT 1 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM CAD_ESCOLAR_CRON);
